// Stands in for explorer.exe in the Wine prefix of the Windows tests. It splits its command line
// the way Windows programs do (CommandLineToArgvW), writes the arguments after its own name as
// UTF-8 lines to the file named by VELK_STAND_IN_RECORD, then signals the event named by
// VELK_STAND_IN_DONE. Started without those variables it does nothing.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

namespace {

std::wstring variable(const wchar_t* name) {
    wchar_t value[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    return length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

std::string utf8(const std::wstring& text) {
    const int size = static_cast<int>(text.size());
    std::string bytes(
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), static_cast<int>(bytes.size()),
                        nullptr, nullptr);
    return bytes;
}

}  // namespace

int main() {
    const std::wstring record_path = variable(L"VELK_STAND_IN_RECORD");
    const std::wstring done_name = variable(L"VELK_STAND_IN_DONE");
    if (record_path.empty() || done_name.empty()) return 0;

    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::string record;
    for (int i = 1; arguments != nullptr && i < count; ++i) record += utf8(arguments[i]) + "\n";
    LocalFree(arguments);

    const HANDLE file = CreateFileW(record_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    CloseHandle(file);

    const HANDLE done = OpenEventW(EVENT_MODIFY_STATE, FALSE, done_name.c_str());
    SetEvent(done);
    CloseHandle(done);
    return 0;
}
