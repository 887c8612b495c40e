#include <windows.h>
// After windows.h, which they build on.
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/system_paths.hpp"

namespace velk {
namespace {

// A machine-wide folder from the system's settings, which only an
// administrator can change; the usual place if the call fails, which it does
// not in practice.
std::filesystem::path known_folder(const KNOWNFOLDERID& id, const wchar_t* usual) {
    wchar_t* path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path);
    std::filesystem::path folder = SUCCEEDED(result) ? path : usual;
    CoTaskMemFree(path);
    return folder;
}

}  // namespace

std::filesystem::path program_data_dir() {
    return known_folder(FOLDERID_ProgramData, L"C:\\ProgramData");
}

std::filesystem::path program_files_dir() {
    return known_folder(FOLDERID_ProgramFiles, L"C:\\Program Files");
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
