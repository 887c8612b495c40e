#pragma once

#include <filesystem>
#include <optional>

#include "platform/environment.hpp"
#include "platform/utf8_path.hpp"

namespace velk::testing_support {

// The folder in which the Wine test driver made links on the host side: "to_folder" linking to
// "folder", and "dangling" linking to a "nothing" that does not exist. None outside that
// driver's prefix.
inline std::optional<std::filesystem::path> host_links() {
    const auto folder = environment_variable("VELK_HOST_LINKS");
    if (!folder) return std::nullopt;
    return path_from_utf8(*folder);
}

}  // namespace velk::testing_support
