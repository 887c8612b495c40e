#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velk {

// "ProgramData" when it is set (an empty value included), else the system's
// shared data folder: C:\ProgramData on Windows, /var/lib here.
std::filesystem::path program_data_dir();

// "ProgramFiles" when it is set, else C:\Program Files on Windows, /opt here.
std::filesystem::path program_files_dir();

// The icacls program to start. On Windows the full path in the system folder:
// the client runs elevated, and a search would also look in the current folder
// and in PATH entries a user may write to. Here the bare name, which the
// process runner looks up in PATH, so tests and the demo can put a stand-in there.
std::filesystem::path icacls_program();

// A program's file name from its base name: "wg.exe" on Windows, "wg" here.
std::string executable_file_name(std::string_view base_name);

}  // namespace velk
