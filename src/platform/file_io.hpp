#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace velk {

// The whole content of a file, as raw bytes.
std::expected<std::string, std::error_code> read_whole_file(const std::filesystem::path& path);

// Creates or truncates the file, writes the bytes and flushes them to the disk
// before returning, so a rename that follows never exposes a short file.
std::expected<void, std::error_code> write_file_flushed(const std::filesystem::path& path,
                                                        std::string_view bytes);

}  // namespace velk
