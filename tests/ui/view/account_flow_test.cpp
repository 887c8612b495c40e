/*
 * Runs the whole program end to end against a fake account service reached at 127.0.0.1. The
 * fixture builds the real runtime, main view and window, and saves a profile whose accounts URL
 * points at the fake. It replaces only the tunnel status check in the operation runner. The view
 * sends user actions to runtime_.dispatch and shows each state from state_changed, so each step
 * goes view, runtime, operation, new state, view. Tests press real widgets and type through QTest,
 * then wait_until spins the event loop until a state meets a predicate. The last test sends
 * hostile refusal bodies and checks the shown error is short and free of control and direction
 * characters.
 */
#include <gtest/gtest.h>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>

#include "account/paid_time.hpp"
#include "account/profile_store.hpp"
#include "fake_account_service.hpp"
#include "net/peer_text.hpp"
#include "scratch_folder.hpp"
#include "system_trusted_ca.hpp"
#include "test_limits.hpp"
#include "ui/runtime/main_window.hpp"
#include "ui/runtime/operation_runner.hpp"
#include "ui/runtime/runtime.hpp"
#include "ui/runtime/system_clock.hpp"
#include "ui/view/pages/main_view.hpp"
#include "ui/view/widgets/action_button.hpp"
#include "ui/view/widgets/icon_button.hpp"
#include "ui/view/widgets/text_field.hpp"
#include "ui/view/widgets/text_label.hpp"
#include "view_test_support.hpp"

namespace velk {
namespace {

using testing_support::account_flow_step_limit;
using testing_support::closes_at_once;
using testing_support::FakeAccountService;
using testing_support::ScratchFolder;
using testing_support::SystemTrustedCa;

// One day in seconds, used for voucher and account lengths.
constexpr std::uint64_t day = 86400;

// The program as it starts, against the fake service: the real window, view,
// runtime and operations, with the profile in a scratch APPDATA.
class AccountFlow : public ::testing::Test {
protected:
    // Members are built in declaration order, so runtime_ exists before the view and window whose
    // lambdas dispatch into it.
    AccountFlow()
        : runtime_(clock_, runner),
          view_(new MainView([this](Message message) { runtime_.dispatch(std::move(message)); },
                             clock_)),
          window_(view_, [this] { runtime_.dispatch(Quit{}); }) {
        // APPDATA is set before save_profile, so the profile is written to the scratch folder and
        // load_profile later reads it from there.
        trusted_.environment().set("APPDATA", scratch_.path().string());
        Profile profile = default_profile();
        profile.accounts_url = service_.url();
        EXPECT_TRUE(save_profile(profile).has_value());
        // Connected before start(), so the view shows every state from the first one on.
        QObject::connect(&runtime_, &Runtime::state_changed, view_, &MainView::show_state);
    }

    // No tunnel is found at start: the tunnel side plays no part here.
    static Message runner(const Operation& operation) {
        if (std::holds_alternative<op::CheckTunnelStatus>(operation)) {
            return StatusChecked{std::optional<ActiveTunnel>()};
        }
        // Every other operation goes to the real run_operation, so account requests reach the fake
        // service.
        return run_operation(operation);
    }

    void start() {
        test::show_away_from_pointer(window_);
        runtime_.start(boot());
        // A loaded profile with busy cleared means the start-up operations have finished.
        ASSERT_TRUE(wait_until([](const AppState& state) { return state.profile && !state.busy; }));
    }

    // Runs the event loop until the state meets the condition, as each new state
    // arrives; a generous limit only so a fault cannot hang the run.
    bool wait_until(const std::function<bool(const AppState&)>& done) {
        // The current state is checked first because state_changed does not fire for a state
        // already reached. Without this check, the loop would only end at the limit and report
        // false.
        if (done(runtime_.state())) return true;
        QEventLoop loop;
        QObject::connect(&runtime_, &Runtime::state_changed, &loop, [&](const AppState& state) {
            if (done(state)) loop.exit(0);
        });
        // Exit code 1 marks the time limit, 0 a met condition. Both connections use loop as
        // context, so they end when it is destroyed.
        QTimer::singleShot(account_flow_step_limit, &loop, [&] { loop.exit(1); });
        const bool met = loop.exec() == 0;
        test::settle();
        return met;
    }

    bool idle_with_account() {
        return wait_until([](const AppState& state) {
            return state.profile && state.profile->account && !state.busy;
        });
    }

    template <class Widget>
    Widget& shown(const std::function<bool(Widget&)>& matches = [](Widget&) { return true; }) {
        for (Widget* widget : view_->findChildren<Widget*>()) {
            if (widget->isVisibleTo(view_) && matches(*widget)) return *widget;
        }
        ADD_FAILURE() << "not on the page";
        return *view_->findChildren<Widget*>().front();
    }

    ActionButton& button(const char* label) {
        return shown<ActionButton>([label](ActionButton& button) {
            // A button is found by the text its label shows, in upper case as drawn.
            return button.findChild<TextLabel*>()->shown_text() == label;
        });
    }

    bool showing(const char* text) {
        for (TextLabel* label : view_->findChildren<TextLabel*>()) {
            if (label->isVisibleTo(view_) && label->shown_text() == QString::fromUtf8(text)) {
                return true;
            }
        }
        return false;
    }

    void type(const char* text) {
        TextField& field = shown<TextField>();
        field.setFocus();
        // Ctrl+A selects all, so the typed text replaces what the single field already holds
        // instead of adding to it.
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&field, text);
    }

    ScratchFolder scratch_;
    SystemTrustedCa trusted_;
    // The fake serves with a certificate the test authority issued for 127.0.0.1.
    FakeAccountService service_{trusted_.authority().issue("127.0.0.1")};
    SystemClock clock_;
    Runtime runtime_;
    MainView* view_;
    MainWindow window_;
};

TEST_F(AccountFlow, CreateAnAccountRedeemAVoucherAndQuit) {
    // Thirty days and an hour, so the page reads "30 days".
    service_.add_voucher("VOUCHER-1", 30 * day + 3600);
    start();
    test::press(shown<IconButton>());  // the account icon comes first
    test::settle();
    ASSERT_EQ(runtime_.state().page, Page::Account);

    test::press(button("CREATE ACCOUNT"));
    ASSERT_TRUE(idle_with_account());
    EXPECT_TRUE(showing("5555 6666 7777 8888 9999"));
    EXPECT_TRUE(showing("None")) << "a new account has no paid time";
    // next_number is the number the fake gives a created account; the saved profile must hold it.
    EXPECT_EQ(load_profile()->account, parse_account_number(FakeAccountService::next_number))
        << "the account is stored";

    // The code is sent without the spaces around it.
    type("  VOUCHER-1 ");
    test::press(button("REDEEM"));
    ASSERT_TRUE(wait_until(
        [](const AppState& state) { return state.paid_until > unix_now() && !state.busy; }));
    EXPECT_TRUE(showing("30 days"));
    EXPECT_EQ(shown<TextField>().text(), "") << "the field empties after a redeem";

    // Redeeming it again is refused, and the service's reason is shown.
    type("VOUCHER-1");
    // Return in the field redeems just as the button does.
    QTest::keyClick(&shown<TextField>(), Qt::Key_Return);
    ASSERT_TRUE(
        wait_until([](const AppState& state) { return state.account_error && !state.busy; }));
    EXPECT_TRUE(showing("The account service refused (404 Not Found): no such voucher"));

    QSignalSpy exits(&runtime_, &Runtime::exit_requested);
    runtime_.dispatch(Navigate{Page::Home});
    test::settle();
    // The second icon button on Home is settings; the account icon comes first, as at the start.
    test::press(*view_->findChildren<IconButton*>()[1]);  // settings
    test::settle();
    test::press(button("QUIT"));
    // The count is checked first because the signal may already have fired during the press;
    // otherwise it waits up to the step limit.
    EXPECT_TRUE(exits.count() == 1 ||
                exits.wait(static_cast<int>(account_flow_step_limit.count())));
}

TEST_F(AccountFlow, EnterANumberInGroups) {
    // Five hours and ten minutes left, so the page reads "5 hours".
    service_.add_account("12345678901234567890", unix_now() + 5 * 3600 + 600);
    start();
    runtime_.dispatch(Navigate{Page::Account});
    test::settle();

    // A number the service does not know is refused with its reason.
    type("0000 0000-0000 0000 0000");
    test::press(button("I HAVE AN ACCOUNT NUMBER"));
    ASSERT_TRUE(
        wait_until([](const AppState& state) { return state.account_error && !state.busy; }));
    EXPECT_TRUE(showing("The account service refused (401 Unauthorized): unknown account"));

    // Dashes and spaces mixed in; the profile still stores the bare digits.
    type("1234-5678 9012 3456-7890");
    QTest::keyClick(&shown<TextField>(), Qt::Key_Return);
    ASSERT_TRUE(idle_with_account());
    EXPECT_TRUE(showing("1234 5678 9012 3456 7890"));
    EXPECT_TRUE(showing("5 hours"));
    // A successful lookup clears the earlier refusal.
    EXPECT_FALSE(runtime_.state().account_error) << "the earlier refusal is gone";
    EXPECT_EQ(load_profile()->account, parse_account_number("12345678901234567890"));
}

// Characters that would break the line or reorder what is read around them.
bool hides_or_reorders(QChar c) {
    // Embedding, override, isolate and pop direction characters are caught here. The default case
    // adds control characters and three marks listed by code point.
    switch (c.direction()) {
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            return c.category() == QChar::Other_Control || c.unicode() == 0x200E ||
                   c.unicode() == 0x200F || c.unicode() == 0x061C;
    }
}

TEST_F(AccountFlow, AHostileRefusalShowsAsOneShortLineAndTheWindowStillClosesAtOnce) {
    const std::string prefix = "The account service refused (401 Unauthorized): ";
    // A raw string, so the JSON escapes reach the service's body as text, and JSON decoding turns
    // them into newline, NUL, a direction override and escape characters.
    const std::string mixed = R"(line1\nline2\u0000\u202eTXET\u001b[31m)";
    // The first body is 64 << 20 = 67,108,864 bytes, so only the prefix is shown. In the second,
    // the newline becomes a space and the NUL, override and escape become U+FFFD. That gives 22
    // characters of mixed text, then peer_text_limit - 22 Es, totalling peer_text_limit characters
    // before the ellipsis.
    const std::pair<std::string, std::string> cases[] = {
        // Past the body cap nothing of the reason is read.
        {R"({"error":")" + std::string(64 << 20, 'E') + R"("})", prefix},
        {R"({"error":")" + mixed + std::string(60'000, 'E') + R"("})",
         prefix + "line1 line2\uFFFD\uFFFDTXET\uFFFD[31m" + std::string(peer_text_limit - 22, 'E') +
             "\u2026"},
    };
    start();
    runtime_.dispatch(Navigate{Page::Account});
    test::settle();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& [body, shown] = cases[i];
        // Only the first 80 characters go into the trace, since the expected text is long.
        SCOPED_TRACE(shown.substr(0, 80));
        // Each case changes the body the fake sends for an unknown account before the same number
        // is tried.
        service_.refuse_unknown_accounts_with(body);
        type("0000 0000 0000 0000 0000");
        test::press(button("I HAVE AN ACCOUNT NUMBER"));
        ASSERT_TRUE(
            wait_until([](const AppState& state) { return state.account_error && !state.busy; }));
        EXPECT_TRUE(showing(shown.c_str())) << *runtime_.state().account_error;
        // Every label on the page is checked, not only the error.
        for (TextLabel* label : view_->findChildren<TextLabel*>()) {
            const QString text = label->shown_text();
            EXPECT_TRUE(std::none_of(text.begin(), text.end(), hides_or_reorders))
                << text.toStdString();
        }
        test::save_screenshot(*view_, "account_hostile_refusal_" + std::to_string(i));
    }

    QSignalSpy exits(&runtime_, &Runtime::exit_requested);
    const auto asked = std::chrono::steady_clock::now();
    // Closing after the large bodies must still make the runtime ask to exit within
    // closes_at_once.
    window_.close();
    // At once, though a loaded machine under the sanitizers may take seconds to show it.
    EXPECT_TRUE(exits.count() == 1 || exits.wait(static_cast<int>(closes_at_once.count())));
    // The elapsed time is checked as well, since the signal arriving late would still pass the
    // first check.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, closes_at_once);
}

}  // namespace
}  // namespace velk
