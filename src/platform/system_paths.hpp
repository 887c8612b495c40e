#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velk {

// The machine's shared data and program folders. On Windows they come from
// the known-folder settings, never from "ProgramData" and "ProgramFiles": the
// client runs elevated, and a user-level variable would move the tunnel's key
// into a tree the user controls or run a planted WireGuard as administrator.
// Here the variables are the seam tests and the demo use, an empty value
// included; unset, /var/lib and /opt.
std::filesystem::path program_data_dir();
std::filesystem::path program_files_dir();

// The icacls program to start. On Windows the full path in the system folder:
// the client runs elevated, and a search would also look in the current folder
// and in PATH entries a user may write to. Here the bare name, which the
// process runner looks up in PATH, so tests and the demo can put a stand-in there.
std::filesystem::path icacls_program();

// A program's file name from its base name: "wg.exe" on Windows, "wg" here.
std::string executable_file_name(std::string_view base_name);

}  // namespace velk
