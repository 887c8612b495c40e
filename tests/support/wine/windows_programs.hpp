#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

namespace velk::testing_support {

// Why programs of the Windows build in `build_folder` (the windows-mingw preset's, which
// VELK_WINDOWS_BUILD_DIR names) cannot run under Wine here, if they cannot: Wine is missing,
// no Windows build folder is configured, or one of `programs` is not built.
std::optional<std::string> windows_programs_missing(
    const std::filesystem::path& build_folder,
    std::initializer_list<std::filesystem::path> programs);

}  // namespace velk::testing_support
