// The reader of folder rules in the Wine tests' build of velk.exe, in place of the one that asks
// Windows: Wine keeps no access rules, so the rules are those the demo's icacls stand-in recorded
// when velk called it. Everything that judges them is velk.exe's own code.
#include <windows.h>

#include "folder_rules.hpp"
#include "platform/folder_security.hpp"
#include "platform/utf8_path.hpp"

namespace velk {

Result<FolderSecurity> read_folder_security(const std::filesystem::path& folder) {
    const auto failed = [&folder](const std::string& reason) {
        return failure("Could not read the access rules of " + utf8_from_path(folder) + ": " +
                       reason);
    };
    wchar_t root[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"VELK_DEMO_ROOT", root, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return failed("no demo root (VELK_DEMO_ROOT) holds the rules the icacls stand-in recorded");
    auto rules = demo::recorded_folder_rules(
        demo::DemoRoot{std::filesystem::path(std::wstring(root, length))}, folder);
    if (!rules) return failed(rules.error());
    return std::move(*rules);
}

}  // namespace velk
