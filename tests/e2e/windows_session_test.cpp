// velk.exe's main job under Wine, with the checks of the development host's end-to-end tests:
// connect, the status check at start, renewal, disconnect and quit, through Qt's Windows event
// dispatcher, QProcess with its job object, Windows paths, the known folders and Schannel. Wine
// keeps no access rules, so these sessions run velk.exe with one object changed: its reader of
// folder rules reads those the icacls stand-in recorded. velk.exe's own judgement of them stays.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "announcements.hpp"
#include "missing_tool.hpp"
#include "tunnel/tunnel_config.hpp"
#include "window_looks.hpp"
#include "windows_end_to_end.hpp"

namespace velk::e2e {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const std::string tunnel_folder = R"(C:\ProgramData\VelkVPN)";
const json install = {"/installtunnelservice", tunnel_folder + R"(\velk.conf)"};
const json uninstall = {"/uninstalltunnelservice", "velk"};
// Administrators take the folder over, then only SYSTEM and Administrators may reach it.
const std::vector<json> hardening = {{tunnel_folder, "/setowner", "*S-1-5-32-544"},
                                     {tunnel_folder, "/inheritance:r", "/grant:r",
                                      "*S-1-5-18:(OI)(CI)F", "*S-1-5-32-544:(OI)(CI)F"}};

class WindowsSession : public WindowsEndToEnd {
protected:
    WindowsSession() : WindowsEndToEnd(Build::WindowsWithRecordedRules) {}

    fs::path tunnel_file() const { return root() / "programdata/VelkVPN/velk.conf"; }

    void connect() {
        click(place::connection_switch);
        ASSERT_TRUE(home_is_connected());
        ASSERT_NO_FATAL_FAILURE(expect_tunnel_up());
    }

    // Waits until the last notification sent to screen readers, as the UI Automation stand-in
    // recorded it, holds these phrases in order.
    bool told(const std::vector<std::string>& phrases) {
        return wait_for("a notification of \"" + phrases.front() + "\"", [&] {
            const std::vector<json> sent = calls("uiautomationcore");
            return !sent.empty() && announced::holds_in_order(sent.back()["text"], phrases);
        });
    }

    // A long fault moves the switch below where the looks of Home's fault find it; the
    // notification tells that Home shows it.
    void fault_with_nothing_left_behind(const std::string& fault) {
        ASSERT_TRUE(told({fault}));
        snapshot("fault");
        EXPECT_FALSE(tunnel_file_exists());
        EXPECT_FALSE(installed_key());
        EXPECT_EQ(peers(), json::array());
    }

    // The file holds, byte for byte, what velk's renderer makes of the exit's answer for its key:
    // the address the exit gave, the demo exit's endpoint, no byte-order mark, LF line ends.
    void expect_tunnel_file_as_rendered() const {
        const std::string text = read_text(tunnel_file());
        const auto value = [&text](std::string_view key) {
            return read_config_value(text, key).value_or("");
        };
        const json registered = peers();
        ASSERT_EQ(registered.size(), 1u);
        EXPECT_EQ(value("Endpoint"), "127.0.0.1:51820");
        const PeerConfig answer{registered[0]["address"].get<std::string>(), value("DNS"),
                                value("PublicKey"), value("Endpoint")};
        const Result<std::string> rendered = render_tunnel_config(value("PrivateKey"), answer);
        ASSERT_TRUE(rendered) << rendered.error();
        EXPECT_EQ(text, *rendered);
    }
};

TEST_F(WindowsSession, ConnectsDisconnectsAndClosingTakesTheTunnelDown) {
    ASSERT_TRUE(start_client());
    ASSERT_TRUE(home_is_idle());
    ASSERT_NO_FATAL_FAILURE(create_account_with_time());

    ASSERT_NO_FATAL_FAILURE(connect());
    snapshot("connected");
    expect_tunnel_file_as_rendered();
    EXPECT_EQ(calls("icacls"), hardening);
    EXPECT_EQ(calls("wireguard"), std::vector<json>{install});
    EXPECT_TRUE(told(announced::connected));
    // The connection clock runs on the Windows event dispatcher's timers, and five seconds of
    // its ticks are not announced.
    const std::size_t notifications = calls("uiautomationcore").size();
    for (int tick = 0; tick < 5; ++tick) {
        const QImage clock = connection_clock(screen());
        ASSERT_TRUE(wait_for("the connection clock to move",
                             [&] { return connection_clock(screen()) != clock; }));
    }
    EXPECT_EQ(calls("uiautomationcore").size(), notifications);

    click(place::connection_switch);
    ASSERT_TRUE(home_is_idle());
    expect_tunnel_gone();
    EXPECT_TRUE(told(announced::not_connected));

    ASSERT_NO_FATAL_FAILURE(connect());
    request_close();
    EXPECT_EQ(client_exit(), 0);
    expect_tunnel_gone();
    EXPECT_EQ(calls("wireguard"), (std::vector<json>{install, uninstall, install, uninstall}));
}

// After a crash the next start takes the running tunnel over, leaving WireGuard alone.
TEST_F(WindowsSession, TakesItsTunnelOverAfterACrashRenewsItAndQuitsFromSettings) {
    ASSERT_NO_FATAL_FAILURE(crash_connected_and_start_again());
    EXPECT_EQ(calls("wireguard"), std::vector<json>{install});

    click(place::settings_icon);
    ASSERT_TRUE(wait_for("the Settings page", [this] { return shows_settings(screen()); }));
    click(place::quit);
    EXPECT_EQ(client_exit(), 0);
    expect_tunnel_gone();
}

TEST_F(WindowsSession, AtStartAFileWithoutItsTunnelGoesAndATunnelWithoutItsFileStays) {
    // The service is gone, the file left behind: velk removes it and is ready to connect.
    fs::create_directories(tunnel_file().parent_path());
    watch(tunnel_file().parent_path());
    std::ofstream(tunnel_file()) << "[Interface]\n";
    ASSERT_TRUE(start_client());
    ASSERT_TRUE(home_is_idle());
    ASSERT_TRUE(wait_for("the stale file's removal", [this] { return !tunnel_file_exists(); }));
    request_close();
    ASSERT_EQ(client_exit(), 0);

    // A tunnel named velk runs without a file of velk's: it is not velk's to take down.
    const fs::path record = root() / "state/tunnels/velk.json";
    std::ofstream(record) << json{{"public_key", "8K1rJ9Vxm0eW3o9Zr0jn5dZQ7qHq3m0o0Wc2Ty6vE2A="}};
    ASSERT_TRUE(start_client());
    ASSERT_TRUE(
        told({"A velk tunnel is running that this app cannot manage. Disconnect it from "
              "WireGuard's own app, then restart."}));
    snapshot("cannot-manage");
    request_close();
    EXPECT_EQ(client_exit(), 0);
    EXPECT_TRUE(fs::exists(record));
    for (const json& call : calls("wireguard")) EXPECT_NE(call, uninstall);
}

TEST_F(WindowsSession, WithoutWireGuardForWindowsTheConnectionIsUndone) {
    const fs::path wireguard = windows().prefix().program_files() / "WireGuard";
    const fs::path aside = windows().prefix().program_files() / "WireGuard-aside";
    fs::rename(wireguard, aside);
    struct PutBack {
        fs::path from, to;
        ~PutBack() { fs::rename(from, to); }
    } put_back{aside, wireguard};

    ASSERT_TRUE(start_client());
    ASSERT_TRUE(home_is_idle());
    ASSERT_NO_FATAL_FAILURE(create_account_with_time());
    click(place::connection_switch);
    ASSERT_NO_FATAL_FAILURE(
        fault_with_nothing_left_behind("WireGuard for Windows is not installed"));
    // The key was registered before WireGuard was looked for, and removed again.
    EXPECT_GT(file_changes("peers.json"), 0);
    EXPECT_TRUE(calls("wireguard").empty());

    request_close();
    EXPECT_EQ(client_exit(), 0);
}

// The guard is live in this build: a folder someone planted stays open to others after velk's
// hardening, which replaces only what it grants itself, and velk refuses it.
TEST_F(WindowsSession, AFolderOthersCanStillReachIsRefused) {
    fs::create_directories(tunnel_file().parent_path());
    const std::vector<std::string> users_full_control = {tunnel_folder, "/grant:r",
                                                         "*S-1-5-32-545:(OI)(CI)F"};
    ASSERT_EQ(windows().prefix().run(windows().prefix().system_folder() / "icacls.exe",
                                     users_full_control),
              0);

    ASSERT_TRUE(start_client());
    ASSERT_TRUE(home_is_idle());
    ASSERT_NO_FATAL_FAILURE(create_account_with_time());
    click(place::connection_switch);
    ASSERT_NO_FATAL_FAILURE(fault_with_nothing_left_behind(
        R"(The tunnel folder C:\ProgramData\VelkVPN can be reached by other users; delete it and )"
        "connect again."));
    std::vector<json> expected_calls{users_full_control};
    for (int start_and_connect = 0; start_and_connect < 2; ++start_and_connect)
        expected_calls.insert(expected_calls.end(), hardening.begin(), hardening.end());
    EXPECT_EQ(calls("icacls"), expected_calls);
    EXPECT_TRUE(calls("wireguard").empty());

    request_close();
    EXPECT_EQ(client_exit(), 0);
}

// A crash while WireGuard installs the tunnel leaves no half once velk starts again: the service
// and its file are both there, and taken over, or both gone, and velk connects anew.
TEST_F(WindowsSession, KilledWhileTheInstallationIsHeldLeavesTheTunnelWholeOrGone) {
    std::ofstream(root() / "state/hold-installation").close();
    ASSERT_TRUE(start_client());
    ASSERT_TRUE(home_is_idle());
    ASSERT_NO_FATAL_FAILURE(create_account_with_time());
    click(place::connection_switch);
    ASSERT_TRUE(wait_for("the held installation",
                         [this] { return calls("wireguard") == std::vector<json>{install}; }));
    kill_client();
    fs::remove(root() / "state/hold-installation");
    // An installation that outlived velk has ended with the prefix's last program.
    ASSERT_TRUE(windows().prefix().wait_for_programs(testing_support::wine_step_limit));
    const bool installed = installed_key().has_value();

    // The status check at start leaves both or neither.
    watch(tunnel_file().parent_path());
    ASSERT_TRUE(start_client());
    if (installed) {
        ASSERT_TRUE(home_is_connected());
        EXPECT_TRUE(tunnel_file_exists());
    } else {
        ASSERT_TRUE(home_is_idle());
        ASSERT_TRUE(wait_for("the file without its tunnel to go",
                             [this] { return !tunnel_file_exists(); }));
        click(place::connection_switch);
        ASSERT_TRUE(home_is_connected());
    }
    snapshot("going-on");
    EXPECT_TRUE(tunnel_file_exists());
    request_close();
    EXPECT_EQ(client_exit(), 0);
    EXPECT_FALSE(installed_key());
    EXPECT_FALSE(tunnel_file_exists());
}

// The shipped velk.exe cannot read recorded rules: its link map, written by the link that made
// it, names the reader that asks Windows and no object of the demo's.
TEST(WindowsBuildContents, OnlyTheTestsBuildReadsRecordedFolderRules) {
    if (const std::string missing = WindowsBuild::missing_reason(); !missing.empty())
        VELK_MISSING_TOOL(missing);
    const auto made_of = [](const fs::path& program) {
        const std::string map = read_text(program.string() + ".map");
        EXPECT_FALSE(map.empty()) << program << " has no link map";
        return std::pair{map.find("/folder_security_windows.cpp.obj") != std::string::npos,
                         map.find("/recorded_folder_security.cpp.obj") != std::string::npos};
    };
    EXPECT_EQ(made_of(WindowsBuild::velk()), std::pair(true, false));
    EXPECT_EQ(made_of(WindowsBuild::velk_with_recorded_rules()), std::pair(false, true));
}

}  // namespace
}  // namespace velk::e2e
