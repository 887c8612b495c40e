/*
 * Finds the first reason the Windows build's programs cannot run under Wine here: Wine itself is
 * checked first, then the configured build folder, then each program in the order given. Gives
 * nothing when all are present.
 */
#include "windows_programs.hpp"

#include "wine_prefix.hpp"

namespace velk::testing_support {

std::optional<std::string> windows_programs_missing(
    const std::filesystem::path& build_folder,
    std::initializer_list<std::filesystem::path> programs) {
    if (auto wine = WinePrefix::missing_requirement()) return wine;
    if (build_folder.empty())
        return "no Windows build folder is configured (VELK_WINDOWS_BUILD_DIR): configure with a "
               "preset, cmake --preset linux";
    for (const std::filesystem::path& program : programs) {
        if (!std::filesystem::exists(program))
            return program.string() + " is not built; scripts/setup windows-mingw builds it";
    }
    return std::nullopt;
}

}  // namespace velk::testing_support
