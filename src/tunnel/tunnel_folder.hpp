#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/folder_security.hpp"
#include "platform/result.hpp"

namespace velk {

// The tunnel file holds the private key and is read by a service running as
// SYSTEM, so it lives in a folder that only SYSTEM and Administrators may touch.
// Every operation here refuses to work through a link planted at the folder or
// the file.

// The machine's shared data folder / "VelkVPN" / "velk.conf", computed afresh.
std::filesystem::path tunnel_config_path();

// Makes Administrators the folder's owner, then replaces every rule with full
// control for SYSTEM and Administrators, inherited by what the folder holds.
// The second icacls command runs only after the first succeeded.
Result<void> harden_tunnel_folder(const std::filesystem::path& folder,
                                  std::chrono::milliseconds limit);

// Before connecting: anything at the path, following links, fails with
// "{path} already exists: a tunnel is still up."; a path that cannot be read
// counts as free.
Result<void> check_tunnel_file_absent(const std::filesystem::path& path);

// Reads the folder's owner and access list; the platform's reader outside tests.
using FolderSecurityReader = Result<FolderSecurity> (*)(const std::filesystem::path& folder);

// Creates the folder, refuses a link there, hardens it, then writes the text
// into a new file; a file that cannot be finished is deleted again. Hardening
// keeps entries someone else added to a folder they made beforehand, so what
// it left is read back first: a folder other users can still reach fails with
// "The tunnel folder {folder} can be reached by other users; delete it and
// connect again." and nothing is written.
Result<void> write_tunnel_file(const std::filesystem::path& path, std::string_view text,
                               std::chrono::milliseconds limit,
                               FolderSecurityReader read_security = read_folder_security);

// The file's text for the status check; none when the folder or the file does
// not exist (then no icacls runs). An existing folder is hardened again.
Result<std::optional<std::string>> read_tunnel_file(const std::filesystem::path& path,
                                                    std::chrono::milliseconds limit);

// A file left over without a running tunnel; fails with
// "Could not remove stale {path}: {error}".
Result<void> remove_stale_tunnel_file(const std::filesystem::path& path);

// Clean-up after a failed installation; a failure is ignored.
void discard_tunnel_file(const std::filesystem::path& path);

// On disconnecting: a link at the path, or a path that cannot be inspected, is
// left alone; otherwise the file is deleted, ignoring any failure.
void remove_tunnel_file_unless_link(const std::filesystem::path& path);

}  // namespace velk
