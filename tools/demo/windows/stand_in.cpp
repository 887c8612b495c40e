// The demo's stand-ins for velk.exe under Wine: one program, copied to where velk looks for
// wireguard.exe, wg.exe and icacls.exe, that plays the tool its file is named after. It keeps the
// same call logs and tunnel records in the demo root as the development host's stand-ins, so the
// same checks read them; the root comes from VELK_DEMO_ROOT. Tunnels are only recorded: no
// WireGuard runs under Wine. icacls records the access rules it was asked to set, which Wine
// itself does not keep.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "folder_rules.hpp"
#include "tunnel_records.hpp"
#include "utf8_text.hpp"

namespace velk::demo {
namespace {

int refuse(const std::string& message) {
    std::cerr << message << '\n';
    return 1;
}

// Waits for the hold to be lifted, woken by changes to the state folder.
void wait_while_held(const DemoRoot& root) {
    const HANDLE changes =
        FindFirstChangeNotificationW(root.state().c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
    if (changes == INVALID_HANDLE_VALUE) return;
    std::error_code error;
    while (std::filesystem::exists(root.installation_hold(), error)) {
        WaitForSingleObject(changes, INFINITE);
        FindNextChangeNotification(changes);
    }
    FindCloseChangeNotification(changes);
}

int install_tunnel(const DemoRoot& root, const std::filesystem::path& config_path) {
    wait_while_held(root);
    const auto tunnel = read_tunnel_file(config_path);
    if (!tunnel) return refuse(tunnel.error());
    // msvcrt knows no exclusive open mode (std::ios::noreplace fails every time); a stand-in
    // run by one caller at a time may look first.
    const std::filesystem::path record = root.tunnel_record(tunnel->name);
    std::error_code error;
    if (std::filesystem::exists(record, error))
        return refuse("Tunnel " + tunnel->name + " is already installed.");
    std::ofstream out(record, std::ios::binary);
    if (!out) return refuse("Cannot record tunnel " + tunnel->name);
    out << tunnel->record.dump() << '\n';
    return 0;
}

int uninstall_tunnel(const DemoRoot& root, const std::string& name) {
    if (!read_record(root, name))
        return refuse("No tunnel service named " + name + " is installed.");
    std::filesystem::remove(root.tunnel_record(name));
    return 0;
}

int play(const std::string& tool, const DemoRoot& root, const std::vector<std::string>& arguments) {
    if (tool == "wireguard" && arguments.size() == 2 && arguments[0] == "/installtunnelservice")
        return install_tunnel(root, std::filesystem::u8path(arguments[1]));
    if (tool == "wireguard" && arguments.size() == 2 && arguments[0] == "/uninstalltunnelservice")
        return uninstall_tunnel(root, arguments[1]);
    if (tool == "wg" && arguments.size() == 3 && arguments[0] == "show" &&
        arguments[2] == "public-key") {
        const auto key = recorded_public_key(root, arguments[1]);
        if (!key) return refuse(key.error());
        std::cout << *key << '\n';
        return 0;
    }
    if (tool == "icacls") {
        const auto recorded = record_icacls(root, arguments);
        return recorded ? 0 : refuse(recorded.error());
    }
    return refuse("Unknown use of the " + tool + " stand-in");
}

}  // namespace
}  // namespace velk::demo

int main() {
    if (sodium_init() < 0) return velk::demo::refuse("could not initialise libsodium");
    wchar_t root[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"VELK_DEMO_ROOT", root, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return velk::demo::refuse("VELK_DEMO_ROOT is not set");

    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; words != nullptr && i < count; ++i)
        arguments.push_back(velk::demo::utf8(words[i]));
    LocalFree(words);

    wchar_t own_path[MAX_PATH];
    GetModuleFileNameW(nullptr, own_path, MAX_PATH);
    const std::string tool = velk::demo::utf8(std::filesystem::path(own_path).stem().wstring());
    const velk::demo::DemoRoot demo_root{std::filesystem::path(std::wstring(root, length))};
    velk::demo::log_call(demo_root, tool, arguments);
    return velk::demo::play(tool, demo_root, arguments);
}
