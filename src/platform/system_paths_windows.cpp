#include <windows.h>

#include "platform/environment.hpp"
#include "platform/system_paths.hpp"
#include "platform/utf8_path.hpp"

namespace velk {

std::filesystem::path program_data_dir() {
    return path_from_utf8(environment_variable("ProgramData").value_or("C:\\ProgramData"));
}

std::filesystem::path program_files_dir() {
    return path_from_utf8(environment_variable("ProgramFiles").value_or("C:\\Program Files"));
}

std::filesystem::path icacls_program() {
    wchar_t buffer[MAX_PATH];
    const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    // The call does not fail in practice; the usual folder keeps the path absolute if it does.
    const std::filesystem::path system_dir =
        (length == 0 || length >= MAX_PATH) ? std::filesystem::path(L"C:\\Windows\\System32")
                                            : std::filesystem::path(std::wstring(buffer, length));
    return system_dir / L"icacls.exe";
}

std::string executable_file_name(std::string_view base_name) {
    return std::string(base_name) + ".exe";
}

}  // namespace velk
