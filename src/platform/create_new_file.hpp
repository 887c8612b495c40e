#pragma once

#include <expected>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace velk {

// Creates a file that must not exist yet and writes all the bytes. Creation
// fails when anything at all has the name: a file, a folder or a link, even a
// dangling one, so two racing writers cannot both succeed and no planted link
// is written through. A file that was created but not finished is deleted
// again. Nothing is synced to the disk. The file is private from its first
// byte: here only its owner may use it, on Windows only SYSTEM and
// Administrators, whatever its folder's rules say.
std::expected<void, std::error_code> write_new_file(const std::filesystem::path& path,
                                                    std::string_view bytes);

// True when write_new_file failed because the name was already taken.
bool is_already_exists(const std::error_code& error);

}  // namespace velk
