// The whole client driven by messages, with every operation real, against the
// demo services and stand-ins.

#include <QSignalSpy>

#include "client_with_demo.hpp"
#include "test_limits.hpp"
#include "ui/runtime/operation_runner.hpp"

namespace velk {
namespace {

using namespace std::chrono_literals;
using testing_support::limit_to_finish_ms;

// Derives ClientWithDemo, which supplies clock_, demo_, boot(), settles() and run_operation to
// these tests.
class WholeClient : public ClientWithDemo {
protected:
    // A minute ahead of the services, so a ticket they just issued already
    // counts as due for renewal.
    WholeClient() { clock_.shift = 60s; }
};

TEST_F(WholeClient, CreatesAnAccountRedeemsConnectsRenewsDisconnectsAndQuits) {
    // The renewal is dispatched by hand below rather than left to these timers.
    Runtime runtime(clock_, run_operation, TimerPeriods{10'000ms, 600'000ms});
    // Records exit_requested so that the quit at the end can be awaited with a time limit.
    QSignalSpy exits(&runtime, &Runtime::exit_requested);
    runtime.start(boot());
    ASSERT_TRUE(settles(runtime, [](const AppState& s) { return s.profile.has_value(); }));
    // A fresh boot loads a profile that has no account in it yet.
    EXPECT_FALSE(runtime.state().profile->account);

    runtime.dispatch(CreateAccount{});
    ASSERT_TRUE(settles(runtime, [](const AppState& s) { return s.profile->account.has_value(); }));
    EXPECT_EQ(runtime.state().paid_until, 0u);
    EXPECT_FALSE(runtime.state().account_error) << *runtime.state().account_error;

    // The code is padded with spaces on purpose, because update trims it. Since the clock runs
    // ahead, the paid time must also be later than the client's own now.
    runtime.dispatch(RedeemVoucher{" " + demo_.vouchers().at(0) + " "});
    ASSERT_TRUE(
        settles(runtime, [&](const AppState& s) { return s.paid_until > clock_.unix_now(); }));

    runtime.dispatch(ToggleConnection{});
    // Waiting for a tunnel or a notice ends the wait as soon as a connection fails, and the next
    // line prints that notice.
    ASSERT_TRUE(settles(runtime, [](const AppState& s) { return s.tunnel || s.notice; }));
    ASSERT_FALSE(runtime.state().notice) << *runtime.state().notice;
    // A real connection leaves a tunnel record on disk and puts the tunnel's public key in the
    // demo services' peer list.
    EXPECT_TRUE(std::filesystem::exists(demo_.tunnel_record()));
    EXPECT_NE(demo_.peers().find(runtime.state().tunnel->public_key), std::string::npos);

    // A fresh ticket lasts an hour, so by this clock it is due at once.
    const TicketIssued first_ticket = *runtime.state().tunnel->ticket;
    // RenewalDue stands in for the timer; the wait ends once the ticket differs from the one
    // issued at connection.
    runtime.dispatch(RenewalDue{});
    ASSERT_TRUE(
        settles(runtime, [&](const AppState& s) { return s.tunnel->ticket != first_ticket; }));
    EXPECT_FALSE(runtime.state().renewal_error) << *runtime.state().renewal_error;

    runtime.dispatch(ToggleConnection{});
    // Disconnecting drops the tunnel from the state and removes the record file.
    ASSERT_TRUE(settles(runtime, [](const AppState& s) { return !s.tunnel; }));
    EXPECT_FALSE(runtime.state().notice) << *runtime.state().notice;
    EXPECT_FALSE(std::filesystem::exists(demo_.tunnel_record()));
    EXPECT_EQ(demo_.peers().find("public_key"), std::string::npos);

    // Reconnecting first, so that Quit has to remove the tunnel before it asks to exit.
    runtime.dispatch(ToggleConnection{});
    ASSERT_TRUE(settles(runtime, [](const AppState& s) { return s.tunnel.has_value(); }));
    runtime.dispatch(Quit{});
    // exit_requested fires only after the quit chain has finished, so the tunnel record is gone by
    // the time the checks below run.
    ASSERT_TRUE(exits.wait(limit_to_finish_ms));
    EXPECT_FALSE(std::filesystem::exists(demo_.tunnel_record()));
    EXPECT_EQ(demo_.peers().find("public_key"), std::string::npos);
}

TEST_F(WholeClient, NextStartFetchesPaidTimeAndRecognisesTheTunnelLeftUp) {
    std::string public_key;
    {
        // The inner scope destroys first_run without Quit, so the tunnel it installed stays in
        // place for the next run.
        Runtime first_run(clock_, run_operation, TimerPeriods{10'000ms, 600'000ms});
        first_run.start(boot());
        ASSERT_TRUE(settles(first_run, [](const AppState& s) { return s.profile.has_value(); }));
        first_run.dispatch(CreateAccount{});
        ASSERT_TRUE(
            settles(first_run, [](const AppState& s) { return s.profile->account.has_value(); }));
        first_run.dispatch(RedeemVoucher{demo_.vouchers().at(0)});
        ASSERT_TRUE(settles(first_run, [](const AppState& s) { return s.paid_until > 0u; }));
        first_run.dispatch(ToggleConnection{});
        ASSERT_TRUE(settles(first_run, [](const AppState& s) { return s.tunnel.has_value(); }));
        public_key = first_run.state().tunnel->public_key;
    }  // ends without quitting: the tunnel stays installed

    // Uses the same clock and demo services, so the next run finds the first run's tunnel and
    // account.
    Runtime next_run(clock_, run_operation, TimerPeriods{10'000ms, 600'000ms});
    next_run.start(boot());
    ASSERT_TRUE(settles(next_run, [](const AppState& s) {
        // All three must hold: the paid time has been fetched, the tunnel has been recognised, and
        // the renewal that recognition triggers has brought a ticket.
        return s.paid_until && s.tunnel && s.tunnel->ticket;  // recognised, then renewed
    }));
    // The same public key shows that the old tunnel was taken over and no new one was made.
    EXPECT_EQ(next_run.state().tunnel->public_key, public_key);
    EXPECT_TRUE(next_run.state().connected_since);
    EXPECT_FALSE(next_run.state().notice);
    EXPECT_FALSE(next_run.state().renewal_error) << *next_run.state().renewal_error;
}

}  // namespace
}  // namespace velk
