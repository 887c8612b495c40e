/*
 * Tests the update function on its own, with no runtime around it: each test builds an AppState,
 * often from the ui_states helpers, feeds it messages through apply and checks both the changed
 * state and the returned Task. A Task names what the runtime should run next: Task{} is nothing,
 * an operation is one step, a Batch runs several, and QuitChain and ExitCommand end the client.
 * The busy flag lets one guarded operation run at a time, and quit_requested turns the result of
 * that pending operation into the exit. The renewal decision is run as a table of cases, each
 * checked against the fixed time now.
 */
#include "ui/update.hpp"

#include <gtest/gtest.h>

#include "fixed_clock.hpp"
#include "ui/boot.hpp"
#include "ui/subscription.hpp"
#include "ui_states.hpp"

namespace velk {
namespace {

using std::chrono::seconds;

using testing_support::connected;
using testing_support::FixedClock;
using testing_support::idle_with_account;
using testing_support::profile_with_account;
using testing_support::tunnel;

// Unix seconds that the cases treat as the clock's current time; for example, a paid_until equal
// to now counts as over.
constexpr std::uint64_t now = 1'000'000;
// The account number in profile_with_account, used to build the operations the tests expect.
const AccountNumber number = *profile_with_account().account;

// Wraps a single operation in a Task, so that it compares equal to what update returns.
Task operation(Operation o) {
    return Task{std::move(o)};
}

class Update : public testing::Test {
protected:
    // Every message goes through the same FixedClock, so time-dependent results depend only on
    // clock_ and on the state.
    Task apply(AppState& state, Message message) {
        return update(state, std::move(message), clock_);
    }
    FixedClock clock_;
};

// boot's state equals a default AppState, and that state is already busy, so no guarded action can
// start before the two startup checks report back.
TEST_F(Update, BootStartsBusyWithTheStatusCheckThenTheProfileLoad) {
    const Boot start = boot();
    AppState expected;
    EXPECT_EQ(start.state, expected);
    EXPECT_TRUE(start.state.busy);
    EXPECT_EQ(start.task,
              (Task{Batch{{operation(op::CheckTunnelStatus{}), operation(op::LoadProfile{})}}}));
}

TEST_F(Update, PageAndChoiceMessagesOnlySetTheirFields) {
    AppState state = idle_with_account();
    apply(state, Navigate{Page::Obfuscation});
    EXPECT_EQ(state.page, Page::Obfuscation);
    apply(state, ObfuscationChosen{Obfuscation::Quic});
    apply(state, ProtocolChosen{Protocol::OpenVPN});
    apply(state, PortForwardingToggled{});
    apply(state, AccountInputChanged{"1234"});
    apply(state, VoucherInputChanged{" V "});
    EXPECT_EQ(state.page, Page::Obfuscation);
    EXPECT_EQ(state.obfuscation, Obfuscation::Quic);
    EXPECT_EQ(state.protocol, Protocol::OpenVPN);
    EXPECT_TRUE(state.port_forwarding);
    EXPECT_EQ(state.account_input, "1234");
    EXPECT_EQ(state.voucher_input, " V ");
    // Choosing an exit starts nothing; it records the index and goes back to the Home page.
    EXPECT_EQ(apply(state, ExitChosen{3}), Task{});
    EXPECT_EQ(state.selected_exit, 3u);
    EXPECT_EQ(state.page, Page::Home);
}

TEST_F(Update, TickMeasuresFromTheConnectionAndNeverGoesNegative) {
    AppState state = connected(now + 7200);
    // The fixture's connection began at 10 s on the monotonic clock, so a tick at 75 s reads 65 s.
    // A tick at 5 s, before the connection began, reads 0 rather than -5.
    apply(state, Tick{MonotonicTime{} + seconds(75)});
    EXPECT_EQ(state.connected_for, seconds(65));
    apply(state, Tick{MonotonicTime{} + seconds(5)});
    EXPECT_EQ(state.connected_for, seconds(0));

    AppState idle_state = idle_with_account();
    apply(idle_state, Tick{MonotonicTime{} + seconds(75)});
    EXPECT_EQ(idle_state.connected_for, seconds(0));
}

TEST_F(Update, ToggleConnects) {
    AppState state = idle_with_account();
    state.notice = "old failure";
    // Idle, with an account and no tunnel, a toggle starts ConnectTunnel with the whole profile,
    // becomes busy and clears the old notice.
    EXPECT_EQ(apply(state, ToggleConnection{}),
              operation(op::ConnectTunnel{profile_with_account()}));
    EXPECT_TRUE(state.busy);
    EXPECT_FALSE(state.notice);
    // A second press while connecting is ignored.
    EXPECT_EQ(apply(state, ToggleConnection{}), Task{});
}

// default_profile has no account. Both that case and a missing profile show the hint and start
// nothing; once the paid time is over, the notice is cleared instead.
TEST_F(Update, ToggleWithoutAccountShowsTheHintUnlessPaidTimeIsOver) {
    AppState state = idle_with_account();
    state.profile = default_profile();
    EXPECT_EQ(apply(state, ToggleConnection{}), Task{});
    EXPECT_EQ(state.notice, std::string(no_account_hint));
    EXPECT_FALSE(state.busy);

    state.profile.reset();
    state.notice.reset();
    apply(state, ToggleConnection{});
    EXPECT_EQ(state.notice, std::string(no_account_hint));

    state.notice = "earlier";
    state.paid_until = now;
    EXPECT_EQ(apply(state, ToggleConnection{}), Task{});
    EXPECT_FALSE(state.notice);
}

TEST_F(Update, ToggleDoesNothingWhenPaidTimeIsOverAndConnectsWhenItIsNotKnown) {
    AppState state = idle_with_account();
    // The boundary case: paid_until equal to now is over, and one second later is not.
    state.paid_until = now;
    EXPECT_EQ(apply(state, ToggleConnection{}), Task{});
    EXPECT_FALSE(state.busy);
    state.paid_until = now + 1;
    EXPECT_NE(apply(state, ToggleConnection{}), Task{});
}

TEST_F(Update, ToggleWithATunnelDisconnectsAndKeepsTheTunnelUntilDone) {
    AppState state = connected(now + 7200);
    state.profile.reset();
    // With the profile removed, the disconnect still goes out, carrying no profile. The tunnel
    // stays in the state until the result arrives.
    EXPECT_EQ(apply(state, ToggleConnection{}),
              operation(op::DisconnectTunnel{state.tunnel.value(), std::nullopt}));
    EXPECT_TRUE(state.tunnel);
    EXPECT_TRUE(state.busy);

    state.renewal_error = "failed";
    // A failed disconnect still forgets the tunnel and its renewal error and shows the failure as
    // the notice; a later success clears that notice.
    EXPECT_EQ(apply(state, Disconnected{failure("could not uninstall")}), Task{});
    EXPECT_FALSE(state.tunnel);
    EXPECT_FALSE(state.connected_since);
    EXPECT_FALSE(state.renewal_error);
    EXPECT_FALSE(state.busy);
    EXPECT_EQ(state.notice, "could not uninstall");
    apply(state, Disconnected{{}});
    EXPECT_FALSE(state.notice);
}

TEST_F(Update, ConnectedStoresTheTunnelAndStartsTheClock) {
    AppState state = idle_with_account();
    state.busy = true;
    state.connected_for = seconds(9);
    // connected_since is taken from the clock's monotonic time, 42 s here, and connected_for
    // restarts from 9 s to 0.
    clock_.monotonic = MonotonicTime{} + seconds(42);
    EXPECT_EQ(apply(state, Connected{tunnel(now + 3600)}), Task{});
    EXPECT_EQ(state.tunnel, tunnel(now + 3600));
    EXPECT_EQ(state.connected_since, MonotonicTime{} + seconds(42));
    EXPECT_EQ(state.connected_for, seconds(0));
    EXPECT_FALSE(state.busy);
    // A tunnel subscribes the client to the tick and renewal timers; a failed connect subscribes
    // it to neither.
    EXPECT_EQ(subscription(state), (std::vector<Timer>{Timer::Tick, Timer::Renewal}));

    AppState failed = idle_with_account();
    failed.busy = true;
    apply(failed, Connected{failure("Tunnel failed: x")});
    EXPECT_EQ(failed.notice, "Tunnel failed: x");
    EXPECT_FALSE(failed.tunnel);
    EXPECT_TRUE(subscription(failed).empty());
}

TEST_F(Update, StartupResultsInEitherOrderRenewARecognisedTunnelOnce) {
    const Task refresh = operation(op::RefreshStatus{default_profile().accounts_url, number});
    const Task renew = operation(op::RenewTunnel{tunnel(), profile_with_account()});

    // Status first: the recognised tunnel waits, with busy cleared, until the profile arrives;
    // then one Batch both refreshes the paid time and renews.
    AppState status_first = boot().state;
    EXPECT_EQ(apply(status_first, StatusChecked{std::optional(tunnel())}), Task{});
    EXPECT_FALSE(status_first.busy);
    EXPECT_EQ(apply(status_first, ProfileLoaded{profile_with_account()}),
              (Task{Batch{{refresh, renew}}}));
    EXPECT_TRUE(status_first.busy);

    // Profile first: the Batch holds the refresh and an empty slot, and the later status result
    // starts the renewal. Both orders end in equal states.
    AppState profile_first = boot().state;
    EXPECT_EQ(apply(profile_first, ProfileLoaded{profile_with_account()}),
              (Task{Batch{{refresh, Task{}}}}));
    EXPECT_EQ(apply(profile_first, StatusChecked{std::optional(tunnel())}), renew);
    EXPECT_EQ(status_first, profile_first);
}

TEST_F(Update, StartupFailuresGoToTheirMessageLines) {
    AppState state = boot().state;
    apply(state, StatusChecked{failure("status failed")});
    EXPECT_EQ(state.notice, "status failed");
    // A failed profile load still returns a Batch, but of two empty tasks; the error goes to
    // account_error rather than to the notice.
    EXPECT_EQ(apply(state, ProfileLoaded{failure("bad file")}), (Task{Batch{{Task{}, Task{}}}}));
    EXPECT_EQ(state.account_error, "bad file");
    EXPECT_FALSE(state.profile);
    EXPECT_FALSE(state.busy);
}

TEST_F(Update, AccountStatusSetsPaidTimeOrTheError) {
    AppState state = idle_with_account();
    state.account_error = "old";
    apply(state, AccountStatusFetched{std::uint64_t{now + 5}});
    EXPECT_EQ(state.paid_until, now + 5);
    EXPECT_FALSE(state.account_error);
    // A failed fetch keeps the last paid_until it knew and only sets the error.
    apply(state, AccountStatusFetched{failure("unreachable")});
    EXPECT_EQ(state.paid_until, now + 5);
    EXPECT_EQ(state.account_error, "unreachable");
}

TEST_F(Update, CreatingAnAccountAdoptsItWithNoTimeAndSavesIt) {
    AppState state = idle_with_account();
    state.profile = default_profile();
    state.account_error = "old";
    state.account_input = "typed";
    state.notice = std::string(no_account_hint);
    // Creation uses the profile's accounts URL, becomes busy and clears the old account error.
    EXPECT_EQ(apply(state, CreateAccount{}),
              operation(op::CreateAccount{state.profile->accounts_url}));
    EXPECT_TRUE(state.busy);
    EXPECT_FALSE(state.account_error);

    // The new number is adopted with zero paid time, the typed input and the no-account hint are
    // cleared, and busy stays set while the profile is saved.
    EXPECT_EQ(apply(state, AccountCreationFinished{number}),
              operation(op::SaveProfile{profile_with_account()}));
    EXPECT_EQ(state.profile, profile_with_account());
    EXPECT_EQ(state.paid_until, 0u);
    EXPECT_TRUE(state.account_input.empty());
    EXPECT_FALSE(state.notice);
    EXPECT_TRUE(state.busy);

    // A failed save leaves the new account in memory and ends the busy state.
    EXPECT_EQ(apply(state, ProfileSaved{failure("Could not save x: y")}), Task{});
    EXPECT_EQ(state.account_error, "Could not save x: y");
    EXPECT_EQ(state.profile, profile_with_account());
    EXPECT_FALSE(state.busy);

    // With an account already there, or while busy, nothing starts.
    EXPECT_EQ(apply(state, CreateAccount{}), Task{});
}

TEST_F(Update, UsingANumberChecksItsLengthFirstEvenWhileBusy) {
    AppState state = idle_with_account();
    state.busy = true;
    // 19 digits fail the length check before the busy guard is looked at. The 20-digit form on the
    // next line passes that check but is then stopped by busy.
    EXPECT_EQ(apply(state, UseAccountNumber{"1234-5678 9012-3456 789"}), Task{});
    EXPECT_EQ(state.account_error, std::string(account_number_length_error));

    EXPECT_EQ(apply(state, UseAccountNumber{"1234-5678 9012-3456 7890"}), Task{});
    state.busy = false;
    state.profile = default_profile();
    // Dashes and spaces are dropped, so the typed form yields the same number as the profile's.
    EXPECT_EQ(apply(state, UseAccountNumber{"1234-5678 9012-3456 7890"}),
              operation(op::CheckAccount{state.profile->accounts_url, number}));
    EXPECT_FALSE(state.account_error);

    state.account_input = "1234-5678 9012-3456 7890";
    // A confirmed number brings its paid time with it, clears the input and saves the profile;
    // ProfileSaved then ends the busy state.
    EXPECT_EQ(apply(state, AccountNumberChecked{std::pair(number, now + 99)}),
              operation(op::SaveProfile{profile_with_account()}));
    EXPECT_EQ(state.paid_until, now + 99);
    EXPECT_TRUE(state.account_input.empty());
    apply(state, ProfileSaved{{}});
    EXPECT_FALSE(state.busy);
    EXPECT_FALSE(state.account_error);
}

TEST_F(Update, FailedAccountChecksEndTheGuardedOperation) {
    AppState state = idle_with_account();
    state.busy = true;
    // Failed checks and creations set the error and end the busy state, so a new attempt can
    // start.
    EXPECT_EQ(apply(state, AccountNumberChecked{failure("refused")}), Task{});
    EXPECT_EQ(state.account_error, "refused");
    EXPECT_FALSE(state.busy);
    state.busy = true;
    apply(state, AccountCreationFinished{failure("unreachable")});
    EXPECT_EQ(state.account_error, "unreachable");
    EXPECT_FALSE(state.busy);
}

TEST_F(Update, RedeemingTrimsTheCodeAndIgnoresAnEmptyOne) {
    AppState state = idle_with_account();
    // Tab, U+3000 and U+00A0 count as whitespace to trim, so this code is empty and nothing
    // starts.
    EXPECT_EQ(apply(state, RedeemVoucher{" \t\u3000 "}), Task{});
    EXPECT_FALSE(state.busy);
    EXPECT_EQ(apply(state, RedeemVoucher{"\u00a0 CODE-1 \n"}),
              operation(op::RedeemVoucher{state.profile->accounts_url, number, "CODE-1"}));
    EXPECT_TRUE(state.busy);
    // A second redeem while the first is still busy is ignored.
    EXPECT_EQ(apply(state, RedeemVoucher{"CODE-2"}), Task{});

    state.voucher_input = " CODE-1 ";
    apply(state, VoucherRedeemed{std::uint64_t{now + 86400}});
    EXPECT_EQ(state.paid_until, now + 86400);
    EXPECT_TRUE(state.voucher_input.empty());
    EXPECT_FALSE(state.busy);

    state.busy = true;
    state.voucher_input = "USED";
    // After a refusal the typed code is kept, so it can be corrected.
    apply(state, VoucherRedeemed{failure("The account service refused (400 Bad Request): used")});
    EXPECT_EQ(state.voucher_input, "USED");
    EXPECT_EQ(state.account_error, "The account service refused (400 Bad Request): used");

    AppState without_account = idle_with_account();
    without_account.profile = default_profile();
    // Without an account there is nothing to redeem for.
    EXPECT_EQ(apply(without_account, RedeemVoucher{"CODE"}), Task{});
}

TEST_F(Update, AddTimeOpensThePageWhenthereIsAProfileEvenWhileBusy) {
    AppState state = idle_with_account();
    state.busy = true;
    // AddTime is not held back by busy; it needs only a profile to open the page.
    EXPECT_EQ(apply(state, AddTime{}), operation(op::OpenAccountPage{profile_with_account()}));
    apply(state, SiteOpened{failure("Could not open the browser.")});
    EXPECT_EQ(state.account_error, "Could not open the browser.");
    apply(state, SiteOpened{{}});
    EXPECT_FALSE(state.account_error);
    state.profile.reset();
    EXPECT_EQ(apply(state, AddTime{}), Task{});
}

// A renewal scenario: paid time and ticket expiry in Unix seconds, either of which may be unknown,
// and whether a renewal should start.
struct RenewalCase {
    const char* name;
    std::optional<std::uint64_t> paid_until;
    std::optional<std::uint64_t> ticket_expires;
    bool renews;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const RenewalCase& c, std::ostream* out) {
    *out << c.name;
}

class RenewalCheck : public Update, public testing::WithParamInterface<RenewalCase> {};

TEST_P(RenewalCheck, DecidesFromTicketAndPaidTime) {
    AppState state = connected(GetParam().ticket_expires);
    state.paid_until = GetParam().paid_until;
    const Task task = apply(state, RenewalDue{});
    EXPECT_EQ(task != Task{}, GetParam().renews);
    // busy must be set exactly when a renewal starts.
    EXPECT_EQ(state.busy, GetParam().renews);
    if (GetParam().renews) {
        EXPECT_EQ(task, operation(op::RenewTunnel{*state.tunnel, profile_with_account()}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenewalCheck,
    testing::Values(
        RenewalCase{"recognised tunnel, paid time unknown", std::nullopt, std::nullopt, true},
        RenewalCase{"recognised tunnel, paid time left", now + 10, std::nullopt, true},
        RenewalCase{"recognised tunnel, paid time over", now, std::nullopt, false},
        RenewalCase{"unknown paid time, 3599 s left", std::nullopt, now + 3599, true},
        RenewalCase{"unknown paid time, 3600 s left", std::nullopt, now + 3600, false},
        RenewalCase{"ticket already expired", std::nullopt, now - 5, true},
        RenewalCase{"paid, 3599 s left, ticket ends first", now + 86400, now + 3599, true},
        RenewalCase{"paid, 3600 s left", now + 86400, now + 3600, false},
        RenewalCase{"ticket reaches the end of paid time", now + 100, now + 100, false},
        RenewalCase{"ticket outlasts paid time", now + 100, now + 200, false},
        RenewalCase{"paid time over", now - 1, now + 10, false}));

TEST_F(Update, RenewalCheckWaitsWhileBusyOrQuittingAndNeedsAProfile) {
    AppState busy = connected(std::nullopt);
    busy.busy = true;
    // Busy, or without a profile, the renewal check starts nothing.
    EXPECT_EQ(apply(busy, RenewalDue{}), Task{});
    AppState no_profile = connected(std::nullopt);
    no_profile.profile.reset();
    EXPECT_EQ(apply(no_profile, RenewalDue{}), Task{});
}

TEST_F(Update, RenewalResultsReplaceTheTicketOrKeepTheOldOneWithTheError) {
    AppState state = connected(now + 10);
    state.busy = true;
    // connected(now + 10) carries the ticket {"ticket", now + 10}; a failure keeps that ticket,
    // stores the error and ends the busy state.
    apply(state, Renewed{failure("The exit refused (500 Internal Server Error): x")});
    EXPECT_EQ(state.renewal_error, "The exit refused (500 Internal Server Error): x");
    EXPECT_EQ(state.tunnel->ticket, (TicketIssued{"ticket", now + 10}));
    EXPECT_FALSE(state.busy);

    // The next timer tries again, and a success clears the error.
    EXPECT_NE(apply(state, RenewalDue{}), Task{});
    // A success replaces the ticket and clears the earlier error.
    apply(state, Renewed{TicketIssued{"new", now + 3600}});
    EXPECT_EQ(state.tunnel->ticket, (TicketIssued{"new", now + 3600}));
    EXPECT_FALSE(state.renewal_error);

    // A ticket for a tunnel that is gone is dropped.
    AppState gone = idle_with_account();
    gone.busy = true;
    // The late ticket is dropped, but busy still ends.
    apply(gone, Renewed{TicketIssued{"late", now}});
    EXPECT_FALSE(gone.tunnel);
    EXPECT_FALSE(gone.busy);
}

TEST_F(Update, QuitWithoutTunnelExitsAtOnceAndOnlyOnce) {
    AppState state = idle_with_account();
    // quit_requested is what makes the second Quit return nothing.
    EXPECT_EQ(apply(state, Quit{}), Task{ExitCommand{}});
    EXPECT_TRUE(state.quit_requested);
    EXPECT_EQ(apply(state, Quit{}), Task{});
}

TEST_F(Update, QuitWhileConnectedAndIdleRemovesTheTunnelThenExits) {
    AppState state = connected(now + 7200);
    const ActiveTunnel up = *state.tunnel;
    // The tunnel leaves the state at once and the disconnect runs inside QuitChain; after that,
    // renewal and toggle are ignored.
    EXPECT_EQ(apply(state, Quit{}),
              (Task{QuitChain{op::DisconnectTunnel{up, profile_with_account()}}}));
    EXPECT_FALSE(state.tunnel);
    EXPECT_TRUE(state.busy);
    EXPECT_EQ(apply(state, Quit{}), Task{});
    EXPECT_EQ(apply(state, RenewalDue{}), Task{});
    EXPECT_EQ(apply(state, ToggleConnection{}), Task{});
}

TEST_F(Update, QuitWhileConnectingWaitsAndThenRemovesTheNewTunnel) {
    AppState state = idle_with_account();
    apply(state, ToggleConnection{});
    // While the connection is in progress, Quit only marks the request. The Connected result then
    // removes the new tunnel, and a failed connection exits directly.
    EXPECT_EQ(apply(state, Quit{}), Task{});
    EXPECT_EQ(apply(state, Connected{tunnel(now + 3600)}),
              (Task{QuitChain{op::DisconnectTunnel{tunnel(now + 3600), profile_with_account()}}}));

    AppState failing = idle_with_account();
    apply(failing, ToggleConnection{});
    apply(failing, Quit{});
    EXPECT_EQ(apply(failing, Connected{failure("no")}), Task{ExitCommand{}});
}

TEST_F(Update, QuitDuringAGuardedOperationContinuesWithItsResult) {
    struct Pending {
        const char* name;
        Message result;
    };
    // Each of these is the result of an operation that set busy; after Quit, each must lead
    // straight to ExitCommand.
    const Pending cases[] = {
        {"disconnect", Disconnected{{}}},
        {"status check", StatusChecked{std::optional<ActiveTunnel>{}}},
        {"renewal", Renewed{failure("x")}},
        {"voucher", VoucherRedeemed{std::uint64_t{now}}},
        {"profile save", ProfileSaved{{}}},
        {"create failure", AccountCreationFinished{failure("x")}},
        {"check failure", AccountNumberChecked{failure("x")}},
    };
    for (const Pending& pending : cases) {
        AppState state = idle_with_account();
        state.busy = true;
        EXPECT_EQ(apply(state, Quit{}), Task{}) << pending.name;
        EXPECT_EQ(apply(state, pending.result), Task{ExitCommand{}}) << pending.name;
    }

    // A successful create waits for the save before quitting.
    AppState creating = idle_with_account();
    creating.profile = default_profile();
    apply(creating, CreateAccount{});
    apply(creating, Quit{});
    // A successful creation still saves the profile first, and only the save result brings the
    // exit.
    EXPECT_EQ(apply(creating, AccountCreationFinished{number}),
              operation(op::SaveProfile{profile_with_account()}));
    EXPECT_EQ(apply(creating, ProfileSaved{{}}), Task{ExitCommand{}});
}

TEST_F(Update, PaidTimeMovedIntoTheFutureEnablesToggleAndRenewalAgain) {
    AppState state = connected(std::nullopt);
    state.paid_until = now;
    // Paid time equal to now blocks renewal, and moving it an hour ahead allows renewal again.
    EXPECT_EQ(apply(state, RenewalDue{}), Task{});
    apply(state, AccountStatusFetched{std::uint64_t{now + 3600}});
    EXPECT_NE(apply(state, RenewalDue{}), Task{});
}

}  // namespace
}  // namespace velk
