#include "platform/open_url.hpp"

#include <windows.h>

#include <filesystem>

#include "platform/utf8_path.hpp"

namespace velk {

bool open_url(const std::string& url) {
    // The command line below carries the URL in quotes, so it cannot hold one.
    if (url.find('"') != std::string::npos) return false;
    wchar_t folder[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    // By full path: an elevated process must not run whatever a user-writable
    // PATH entry calls explorer.exe.
    const std::wstring program =
        (std::filesystem::path(std::wstring(folder, length)) / L"explorer.exe").wstring();
    std::wstring command_line = L"\"" + program + L"\" \"" + wide_from_utf8(url) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace velk
