// The real velk program in a real X session, against the demo services and
// WireGuard stand-ins, pressed and typed at as a user does.

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "child_process.hpp"
#include "end_to_end.hpp"
#include "loopback_listener.hpp"
#include "test_limits.hpp"
#include "window_looks.hpp"

namespace velk::e2e {
namespace {

using nlohmann::json;
using testing_support::closes_at_once;
namespace fs = std::filesystem;

TEST(EndToEndWithoutDisplay, SaysSoInOneErrorLineAndEndsWithStatusOne) {
    testing_support::ScratchFolder scratch;
    testing_support::ScopedEnvironment environment;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.unset(name);
    environment.set("APPDATA", (scratch.path() / "appdata").string());
    ChildProcess velk({VELK_PROGRAM}, scratch.path() / "errors", true);
    pollfd ended{velk.exit_event(), POLLIN, 0};
    ASSERT_EQ(poll(&ended, 1, testing_support::limit_to_finish_ms), 1) << "velk did not end";
    EXPECT_EQ(velk.status(), 1);

    std::string output;
    char buffer[512];
    for (ssize_t n; (n = read(velk.output(), buffer, sizeof buffer)) > 0;) output.append(buffer, n);
    EXPECT_EQ(output, "");
    const std::string errors = read_text(scratch.path() / "errors");
    EXPECT_TRUE(errors.starts_with("Error: ")) << errors;
    EXPECT_NE(errors.find("display"), std::string::npos) << errors;
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
}

TEST_F(EndToEnd, FixedWindowClosesAtOnceWithoutTunnel) {
    ASSERT_TRUE(start_client());
    ASSERT_TRUE(home_is_idle());
    const auto hints = window_size_hints();
    ASSERT_TRUE(hints);
    EXPECT_EQ(hints->size, QSize(320, 580));
    EXPECT_EQ(hints->minimum, QSize(320, 580));
    EXPECT_EQ(hints->maximum, QSize(320, 580));

    request_close();
    EXPECT_EQ(client_exit(closes_at_once), 0);
    EXPECT_FALSE(fs::exists(root() / "state/wireguard.log")) << "WireGuard was run";
}

// Whoever starts the elevated client chooses its command line and environment:
// Qt takes neither its options nor its plugins from them. The window is found
// by its title, "velk", not the one asked for.
TEST_F(EndToEnd, IgnoresQtOptionsInItsCommandLineAndEnvironment) {
    testing_support::ScopedEnvironment planted;
    for (const char* name : {"QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH", "QT_QPA_FONTDIR"})
        planted.set(name, "/tmp/nowhere");
    planted.set("QT_STYLE_OVERRIDE", "windows");
    planted.set("QT_QPA_GENERIC_PLUGINS", "evdevmouse:/dev/null");
    ASSERT_TRUE(
        start_client({"-qwindowtitle", "x", "-reverse", "-platformpluginpath", "/tmp/nowhere"}));
    ASSERT_TRUE(home_is_idle());
    snapshot("home");
    EXPECT_TRUE(shows_header_left_to_right(screen()));

    request_close();
    EXPECT_EQ(client_exit(), 0);
}

TEST_F(EndToEnd, CloseDoesNotWaitForAnAnswerStillOutstanding) {
    // An account service that takes connections and never answers keeps the
    // paid-time request open for its whole 10-second limit.
    testing_support::LoopbackListener silent_service;
    std::ofstream(root() / "appdata/VelkVPN/account.json") << json{
        {"accounts_url", "https://127.0.0.1:" + std::to_string(silent_service.port())},
        {"account", "12345678901234567890"}}.dump();
    ASSERT_TRUE(start_client());
    ASSERT_TRUE(home_is_idle());
    ASSERT_TRUE(wait_for("the paid-time request on its way",
                         [&] { return silent_service.has_pending_connection(); }));
    request_close();
    EXPECT_EQ(client_exit(closes_at_once), 0);
}

TEST_F(EndToEnd, NewAccountConnectsTwiceAndCloseRemovesTheTunnel) {
    ASSERT_FALSE(stored_account());
    ASSERT_TRUE(start_client());
    ASSERT_TRUE(home_is_idle());
    snapshot("home");
    ASSERT_NO_FATAL_FAILURE(create_account_with_time());

    click(place::connection_switch);
    ASSERT_TRUE(home_is_connected());
    snapshot("connected");
    expect_tunnel_up();
    const QImage clock = connection_clock(screen());
    ASSERT_TRUE(wait_for("the connection clock to move",
                         [&] { return connection_clock(screen()) != clock; }));
    snapshot("connected-later");

    click(place::connection_switch);
    ASSERT_TRUE(home_is_idle());
    expect_tunnel_gone();

    click(place::connection_switch);
    ASSERT_TRUE(home_is_connected());
    expect_tunnel_up();

    request_close();
    EXPECT_EQ(client_exit(), 0);
    expect_tunnel_gone();
}

TEST_F(EndToEnd, ExitOverPlainHttpIsRefusedBeforeAnythingIsSent) {
    // Anything sent to the exit would arrive here as a connection.
    testing_support::LoopbackListener plain_exit;
    const fs::path config = root() / "appdata/VelkVPN/config.json";
    json settings = read_json(config);
    settings["api_url"] = "http://127.0.0.1:" + std::to_string(plain_exit.port());
    std::ofstream(config) << settings.dump();

    ASSERT_TRUE(start_client());
    ASSERT_TRUE(home_is_idle());
    ASSERT_NO_FATAL_FAILURE(create_account_with_time());
    click(place::connection_switch);
    ASSERT_TRUE(
        wait_for("Home telling of the fault", [this] { return shows_home_fault(screen()); }));
    snapshot("refused");
    EXPECT_FALSE(plain_exit.has_pending_connection());
    EXPECT_FALSE(fs::exists(root() / "state/wireguard.log")) << "WireGuard was run";
    EXPECT_FALSE(tunnel_file_exists());
    EXPECT_EQ(peers(), json::array());

    request_close();
    EXPECT_EQ(client_exit(), 0);
}

TEST_F(EndToEnd, TunnelLeftInstalledIsTakenOverAndRenewedAtStart) {
    ASSERT_NO_FATAL_FAILURE(crash_connected_and_start_again());
    request_close();
    EXPECT_EQ(client_exit(), 0);
    expect_tunnel_gone();
}

}  // namespace
}  // namespace velk::e2e
