// What a screen reader on Windows is told by velk.exe: every change Orca hears on the development
// host is a UI Automation notification of velk's window, with the same text, once. The demo's
// UIAutomationCore.dll records them as a listening client would receive them.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "announcements.hpp"
#include "window_looks.hpp"
#include "windows_end_to_end.hpp"

namespace velk::e2e {
namespace {

using nlohmann::json;

struct Notification {
    std::vector<std::string> phrases;
    std::string kind;
    std::string processing;
    std::string activity;
};

// A status replaces the one before; a result answers the user and must not be dropped.
Notification status(std::vector<std::string> phrases) {
    return {std::move(phrases), "Other", "ImportantMostRecent", "velk.status"};
}
Notification result(std::vector<std::string> phrases) {
    return {std::move(phrases), "ActionCompleted", "All", "velk.result"};
}

TEST_F(WindowsEndToEnd, EveryChangeOrcaHearsIsANotificationOfTheWindow) {
    const auto notified = [this](std::size_t count) {
        return wait_for(std::to_string(count) + " notifications",
                        [&] { return calls("uiautomationcore").size() >= count; });
    };
    ASSERT_TRUE(start_client());
    ASSERT_TRUE(home_is_idle());
    // The start-up check of the tunnel has ended.
    ASSERT_TRUE(notified(1));
    // A screen reader asks the window for its provider, and Qt's accessibility comes on: Qt's own
    // events now reach UI Automation too, and would notify a second time if velk let them.
    ASSERT_TRUE(WindowsBuild::instance()->read_as_screen_reader("velk"));

    click(place::account_icon);
    ASSERT_TRUE(wait_for("the Account page offering an account",
                         [this] { return shows_account_choice(screen()); }));
    click(place::create_account);
    ASSERT_TRUE(notified(2));
    // The voucher field is there once the account's time left is drawn.
    ASSERT_TRUE(
        wait_for("the account's time left", [this] { return time_left_end(screen()) > 0; }));
    click(place::voucher_field);
    type(demo().vouchers().at(0));
    press("Return");
    ASSERT_TRUE(notified(3));
    press("ctrl+a");
    type("NOPE-0000");
    press("Return");
    ASSERT_TRUE(notified(4));
    snapshot("voucher-refused");

    click(place::back_link);
    ASSERT_TRUE(home_is_idle());
    // Wine keeps no access rules, so velk.exe refuses the tunnel folder after icacls.
    click(place::connection_switch);
    ASSERT_TRUE(
        wait_for("Home telling of the fault", [this] { return shows_home_fault(screen()); }));
    ASSERT_TRUE(notified(6));
    snapshot("folder-refused");
    request_close();
    EXPECT_EQ(client_exit(), 0);

    const Notification expected[] = {
        status(announced::not_connected),
        result(announced::new_account),
        result(announced::voucher_time),
        result(announced::refused_voucher),
        status(announced::connecting),
        status({R"(Fault. No tunnel. The tunnel folder C:\ProgramData\VelkVPN can be reached by )"
                "other users; delete it and connect again."}),
    };
    const std::vector<json> recorded = calls("uiautomationcore");
    ASSERT_EQ(recorded.size(), std::size(expected)) << json(recorded).dump(1);
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        SCOPED_TRACE(recorded[i].dump());
        EXPECT_TRUE(announced::holds_in_order(recorded[i]["text"], expected[i].phrases));
        EXPECT_EQ(recorded[i]["kind"], expected[i].kind);
        EXPECT_EQ(recorded[i]["processing"], expected[i].processing);
        EXPECT_EQ(recorded[i]["activity"], expected[i].activity);
        EXPECT_EQ(recorded[i]["window"], "velk");
    }
}

}  // namespace
}  // namespace velk::e2e
