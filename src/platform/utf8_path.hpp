#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velk {

// Paths carry UTF-8 text at every boundary of the program, whatever the
// platform's native encoding.
std::filesystem::path path_from_utf8(std::string_view text);
std::string utf8_from_path(const std::filesystem::path& path);

#ifdef _WIN32
std::wstring wide_from_utf8(std::string_view text);
std::string utf8_from_wide(std::wstring_view text);
#endif

}  // namespace velk
