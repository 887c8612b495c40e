#include "platform/open_url.hpp"

#include <windows.h>

#include <filesystem>

#include "platform/utf8_path.hpp"

namespace velk {
namespace {

// One argument in quotes, as CommandLineToArgvW and the C runtime split it again. Backslashes
// are literal except before a quote, so the run at the end, which precedes the closing quote,
// is doubled. The argument holds no quote itself.
std::wstring quoted_argument(const std::wstring& argument) {
    const size_t kept = argument.find_last_not_of(L'\\');
    const size_t trailing = argument.size() - (kept == std::wstring::npos ? 0 : kept + 1);
    return L"\"" + argument + std::wstring(trailing, L'\\') + L"\"";
}

}  // namespace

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
    std::wstring command_line =
        quoted_argument(program) + L" " + quoted_argument(wide_from_utf8(url));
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
