// A whole session with the real velk program driven by the keyboard alone:
// Tab and Shift+Tab to move, Space and Enter to press, typing into the field.

#include <gtest/gtest.h>

#include "end_to_end.hpp"
#include "window_looks.hpp"

namespace velk::e2e {
namespace {

using KeyboardOnly = EndToEnd;

TEST_F(KeyboardOnly, CreateRedeemConnectDisconnectChooseAProtocolAndQuit) {
    ASSERT_TRUE(start_client());
    ASSERT_TRUE(home_is_idle());
    focus_window();

    // Home: the account icon is the first stop.
    press("Tab");
    ASSERT_TRUE(wait_for("the mark on the account icon",
                         [this] { return shows_focus_mark(screen(), control::account_icon); }));
    snapshot("account-icon-marked");
    press("Return");
    ASSERT_TRUE(wait_for("the Account page offering an account",
                         [this] { return shows_account_choice(screen()); }));
    EXPECT_FALSE(shows_focus_mark(screen(), control::create_account))
        << "no mark after a page change";

    press("Tab");
    ASSERT_TRUE(wait_for("the mark on Create account",
                         [this] { return shows_focus_mark(screen(), control::create_account); }));
    snapshot("create-account-marked");
    press("space");
    int no_time_end = 0;
    ASSERT_TRUE(wait_for("a stored account with its time left", [&] {
        no_time_end = time_left_end(screen());
        return stored_account() && no_time_end > 0;
    }));

    // The voucher field comes first on the account's page.
    press("Tab");
    type(demo().vouchers().at(0));
    press("Return");
    ASSERT_TRUE(wait_for("the voucher's time left",
                         [&] { return time_left_end(screen()) > no_time_end + 20; }));
    snapshot("account-with-time");

    // Back is the last stop, one Shift+Tab before the field.
    press("shift+Tab");
    press("Return");
    ASSERT_TRUE(home_is_idle());

    // Back on the account icon, which opened the page: Settings, the exit,
    // then the switch.
    for (int stop = 0; stop < 3; ++stop) press("Tab");
    press("space");
    ASSERT_TRUE(home_is_connected());
    snapshot("connected");
    expect_tunnel_up();
    press("space");
    ASSERT_TRUE(home_is_idle());
    expect_tunnel_gone();

    // Back past the exit to the Settings icon.
    press("shift+Tab");
    press("shift+Tab");
    press("Return");
    ASSERT_TRUE(wait_for("the Settings page", [this] { return shows_settings(screen()); }));
    press("Tab");
    press("Return");
    ASSERT_TRUE(wait_for("the Protocol page with WireGuard chosen",
                         [this] { return chosen_protocol(screen()) == 0; }));
    press("Tab");
    press("Tab");
    press("space");
    ASSERT_TRUE(wait_for("OpenVPN chosen", [this] { return chosen_protocol(screen()) == 1; }));
    snapshot("openvpn-chosen");

    // After the last row comes Back; on Settings, back on the Protocol row,
    // Back and then Quit are the stops before it.
    press("Tab");
    press("Return");
    ASSERT_TRUE(wait_for("the Settings page again", [this] { return shows_settings(screen()); }));
    press("shift+Tab");
    press("shift+Tab");
    ASSERT_TRUE(
        wait_for("the mark on Quit", [this] { return shows_focus_mark(screen(), control::quit); }));
    snapshot("quit-marked");
    press("Return");
    EXPECT_EQ(client_exit(), 0);
}

}  // namespace
}  // namespace velk::e2e
