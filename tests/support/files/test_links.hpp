#pragma once

#include <filesystem>
#include <optional>

#ifdef _WIN32
#include "platform/environment.hpp"
#include "platform/utf8_path.hpp"
#endif

namespace velk::testing_support {

// A folder holding "folder", "to_folder" (a link to it) and "dangling" (a link to a "nothing"
// that does not exist), for cases that must refuse links. Made below `scratch` on the development
// host. Under Wine, which cannot make links, it is the one tests/wine made on the host side for
// the Windows unit tests (VELK_HOST_LINKS); none elsewhere.
inline std::optional<std::filesystem::path> test_links(const std::filesystem::path& scratch) {
#ifdef _WIN32
    static_cast<void>(scratch);
    const auto folder = environment_variable("VELK_HOST_LINKS");
    if (!folder) return std::nullopt;
    return path_from_utf8(*folder);
#else
    namespace fs = std::filesystem;
    const fs::path links = scratch / "links";
    fs::create_directories(links / "folder");
    fs::create_directory_symlink(links / "folder", links / "to_folder");
    fs::create_symlink(links / "nothing", links / "dangling");
    return links;
#endif
}

}  // namespace velk::testing_support
