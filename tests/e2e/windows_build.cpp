#include "windows_build.hpp"

#include <unistd.h>

#include <stdexcept>

#include "test_limits.hpp"
#include "windows_programs.hpp"

namespace velk::e2e {

namespace {

namespace fs = std::filesystem;

const fs::path build_folder = VELK_WINDOWS_BUILD_DIR;

fs::path built(const char* relative) {
    return build_folder / relative;
}

const fs::path velk_program = built("src/main/velk.exe");
const fs::path recorded_rules_program = built("tools/demo/windows/velk-recorded-rules.exe");
const fs::path stand_in_program = built("tools/demo/windows/velk-stand-in.exe");
const fs::path trust_program = built("tools/demo/windows/velk-trust-root.exe");
const fs::path ui_automation_library = built("tools/demo/windows/uiautomationcore.dll");
const fs::path ui_automation_client = built("tools/demo/windows/velk-uia-client.exe");

}  // namespace

std::string WindowsBuild::missing_reason() {
    return testing_support::windows_programs_missing(
               build_folder, {velk_program, recorded_rules_program, stand_in_program, trust_program,
                              ui_automation_library, ui_automation_client})
        .value_or("");
}

const WindowsBuild* WindowsBuild::instance() {
    static const std::unique_ptr<WindowsBuild> build =
        missing_reason().empty() ? std::unique_ptr<WindowsBuild>(new WindowsBuild) : nullptr;
    return build.get();
}

WindowsBuild::WindowsBuild()
    : prefix_(std::make_unique<testing_support::WinePrefix>(
          fs::temp_directory_path() / ("velk-e2e-wine-" + std::to_string(::getpid())))) {
    place_stand_ins();
    // wineboot and the set-up ran without a display, and the server they started, with its
    // desktop, would serve a window that never shows: a session needs a server of its own.
    if (!prefix_->wait_for_programs(testing_support::wine_step_limit))
        throw std::runtime_error("the Wine prefix's programs did not end after set-up");
}

fs::path WindowsBuild::velk() {
    return velk_program;
}

fs::path WindowsBuild::velk_with_recorded_rules() {
    return recorded_rules_program;
}

void WindowsBuild::place_stand_ins() const {
    const fs::path wireguard = prefix_->program_files() / "WireGuard";
    fs::create_directories(wireguard);
    for (const fs::path& place : {wireguard / "wireguard.exe", wireguard / "wg.exe",
                                  prefix_->system_folder() / "icacls.exe"}) {
        fs::copy_file(stand_in_program, place, fs::copy_options::overwrite_existing);
    }
    // Wine's own UIAutomationCore.dll raises no notifications; the stand-in records them. Wine
    // names its system files in lower case, and the host's folders tell case apart.
    fs::copy_file(ui_automation_library, prefix_->system_folder() / "uiautomationcore.dll",
                  fs::copy_options::overwrite_existing);
    // Wine has an icacls.exe and a UIAutomationCore.dll of its own that it prefers to files of
    // those names in the system folder. (Its explorer.exe must stay: it is Wine's desktop.)
    for (const char* file : {"icacls.exe", "uiautomationcore"}) {
        const std::optional<int> overridden = prefix_->run(
            "reg", {"add", R"(HKCU\Software\Wine\DllOverrides)", "/v", file, "/d", "native", "/f"});
        if (overridden != 0)
            throw std::runtime_error(
                std::string("the Wine prefix would not take the stand-in for ") + file);
    }
}

testing_support::RunningDemo::LinkedFolders WindowsBuild::fresh_client_folders() const {
    fs::remove_all(prefix_->roaming_app_data() / "VelkVPN");
    fs::remove_all(prefix_->program_data() / "VelkVPN");
    return {{"appdata", prefix_->roaming_app_data()}, {"programdata", prefix_->program_data()}};
}

void WindowsBuild::trust(const fs::path& ca_file) const {
    if (prefix_->run(trust_program, {testing_support::WinePrefix::windows_path(ca_file)}) != 0)
        throw std::runtime_error("the Wine prefix could not be made to trust " + ca_file.string());
}

bool WindowsBuild::read_as_screen_reader(const std::string& window_title) const {
    return prefix_->run(ui_automation_client, {window_title}) == 0;
}

}  // namespace velk::e2e
