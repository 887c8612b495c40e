/*
 * Tests the Runtime's event loop with every operation answered by ScriptedOperations: adopting a
 * running tunnel at startup, the timers, worker threads and quitting. The runner records the
 * variant index of each operation and whether any ran on the GUI thread, under a mutex because
 * operations arrive on worker threads. Tests poll runtime.state() with QTest::qWaitFor, which
 * keeps the Qt event loop turning so results and timer ticks are delivered. The status refresh can
 * be held open through a shared future, to show that quitting does not wait for it.
 */
#include "ui/runtime/runtime.hpp"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <filesystem>
#include <future>
#include <iterator>
#include <mutex>

#include "core_application.hpp"
#include "test_limits.hpp"

#include "ui/runtime/system_clock.hpp"
#include "ui_states.hpp"

namespace velk {
namespace {

using namespace std::chrono_literals;

using testing_support::limit_to_finish_ms;
using testing_support::profile_with_account;
using testing_support::tunnel;

// Answers each operation with a canned result and notes which ran, and where.
class ScriptedOperations {
public:
    OperationRunner runner() {
        // The lambda captures this, so the ScriptedOperations must outlive every Runtime given the
        // runner. The fixture member outlives each test's local Runtime.
        return [this](const Operation& operation) {
            {
                std::lock_guard lock(mutex_);
                // The variant index recorded here is what count() matches against the index
                // constants below.
                ran_.push_back(operation.index());
                // Not qApp: with widgets included it casts to QApplication, which this is not.
                on_gui_thread_ = on_gui_thread_ ||
                                 QThread::currentThread() == QCoreApplication::instance()->thread();
            }
            // The answer is computed outside the lock. A refresh blocked on refresh_may_finish
            // therefore does not block count() or any_on_gui_thread().
            return answer(operation);
        };
    }
    int count(std::size_t index) {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count(ran_.begin(), ran_.end(), index));
    }
    bool any_on_gui_thread() {
        std::lock_guard lock(mutex_);
        return on_gui_thread_;
    }

    // A deferred task runs on the first wait(), so by default the refresh answers at once. A test
    // replaces this with a promise's future to hold the refresh open.
    std::shared_future<void> refresh_may_finish = std::async(std::launch::deferred, [] {});

private:
    // Maps each expected operation to a fixed result. Anything else gives a failed Disconnected,
    // so an unexpected operation shows up in the state.
    Message answer(const Operation& operation) {
        if (std::holds_alternative<op::CheckTunnelStatus>(operation)) {
            return StatusChecked{std::optional(tunnel())};
        }
        if (std::holds_alternative<op::LoadProfile>(operation)) {
            return ProfileLoaded{profile_with_account()};
        }
        if (std::holds_alternative<op::RefreshStatus>(operation)) {
            // Blocks this worker until the test releases the future.
            refresh_may_finish.wait();
            return AccountStatusFetched{std::uint64_t{4'000'000'000}};
        }
        if (std::holds_alternative<op::RenewTunnel>(operation)) {
            return Renewed{TicketIssued{"ticket", 4'000'000'000}};
        }
        if (std::holds_alternative<op::DisconnectTunnel>(operation)) {
            return Disconnected{{}};
        }
        return Disconnected{failure("unexpected operation")};
    }

    std::mutex mutex_;
    std::vector<std::size_t> ran_;
    bool on_gui_thread_ = false;
};

// This process's threads, as the system counts them.
std::ptrdiff_t thread_count() {
    // Each entry of /proc/self/task is one thread of this process.
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                         std::filesystem::directory_iterator());
}

// Compared with the variant indexes the runner records. They must equal the positions of
// RenewTunnel and DisconnectTunnel in Operation.
constexpr std::size_t renew_index = 3;
constexpr std::size_t disconnect_index = 2;

class RuntimeLoop : public testing::Test {
protected:
    static void SetUpTestSuite() { ensure_core_application(); }

    SystemClock clock_;
    ScriptedOperations operations_;
};

TEST_F(RuntimeLoop, StartupAdoptsARecognisedTunnelRenewsItAndRunsTheTimers) {
    // Short timer periods let connected_for reach 100 ms within the wait. By then exactly one
    // renewal has run.
    Runtime runtime(clock_, operations_.runner(), TimerPeriods{20ms, 60ms});
    runtime.start(boot());

    ASSERT_TRUE(QTest::qWaitFor([&] { return runtime.state().paid_until.has_value(); },
                                limit_to_finish_ms));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return runtime.state().tunnel && runtime.state().tunnel->ticket; },
                        limit_to_finish_ms));
    // The ticket now lasts for hours, so the renewal timer starts nothing more.
    ASSERT_TRUE(QTest::qWaitFor([&] { return runtime.state().connected_for >= 100ms; },
                                limit_to_finish_ms));
    EXPECT_EQ(operations_.count(renew_index), 1);
    EXPECT_FALSE(runtime.state().busy);
    // No scripted operation ran on the GUI thread.
    EXPECT_FALSE(operations_.any_on_gui_thread());
}

TEST_F(RuntimeLoop, TimersStopWhenTheTunnelIsGone) {
    Runtime runtime(clock_, operations_.runner(), TimerPeriods{10ms, 10'000ms});
    runtime.start(boot());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return runtime.state().connected_for >= 30ms; }, limit_to_finish_ms));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runtime.state().busy; }, limit_to_finish_ms));

    // With the tunnel up and idle, ToggleConnection disconnects it.
    runtime.dispatch(ToggleConnection{});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runtime.state().tunnel; }, limit_to_finish_ms));
    EXPECT_EQ(runtime.state().connected_for, 0ms);
    // Waiting past several 10 ms periods shows the timer no longer advances connected_for.
    QTest::qWait(50);
    EXPECT_EQ(runtime.state().connected_for, 0ms);
}

TEST_F(RuntimeLoop, WorkersEndOnceTheirWorkIsDone) {
    // Counted before the Runtime exists, so the count returns only when every worker it started
    // has ended.
    const std::ptrdiff_t before = thread_count();
    Runtime runtime(clock_, operations_.runner(), TimerPeriods{10'000ms, 10'000ms});
    runtime.start(boot());
    ASSERT_TRUE(QTest::qWaitFor([&] { return runtime.state().tunnel && !runtime.state().busy; },
                                limit_to_finish_ms));
    // The limit is below the 30 s for which Qt keeps an idle worker by default.
    EXPECT_TRUE(QTest::qWaitFor([&] { return thread_count() <= before; }, limit_to_finish_ms))
        << thread_count() - before << " more threads than before the start";
}

// Quit runs one disconnect before exit_requested is emitted. After that, a navigation message
// leaves the state unchanged.
TEST_F(RuntimeLoop, QuitRemovesTheTunnelThenExitsAndIgnoresLaterMessages) {
    Runtime runtime(clock_, operations_.runner(), TimerPeriods{10'000ms, 10'000ms});
    QSignalSpy exits(&runtime, &Runtime::exit_requested);
    runtime.start(boot());
    ASSERT_TRUE(QTest::qWaitFor([&] { return runtime.state().tunnel && !runtime.state().busy; },
                                limit_to_finish_ms));

    runtime.dispatch(Quit{});
    ASSERT_TRUE(exits.wait(limit_to_finish_ms));
    EXPECT_EQ(operations_.count(disconnect_index), 1);
    const AppState final_state = runtime.state();
    runtime.dispatch(Navigate{Page::Settings});
    EXPECT_EQ(runtime.state(), final_state);
}

// The refresh blocks on the promise, so its result has not arrived at Quit. Exit is still
// requested, and the late result is never applied, leaving paid_until empty.
TEST_F(RuntimeLoop, ExitIsNotHeldUpByWorkStillRunning) {
    std::promise<void> release;
    operations_.refresh_may_finish = release.get_future().share();
    Runtime runtime(clock_, operations_.runner(), TimerPeriods{10'000ms, 10'000ms});
    QSignalSpy exits(&runtime, &Runtime::exit_requested);
    runtime.start(boot());
    ASSERT_TRUE(QTest::qWaitFor([&] { return runtime.state().tunnel && !runtime.state().busy; },
                                limit_to_finish_ms));

    runtime.dispatch(Quit{});  // the status refresh is still hanging
    ASSERT_TRUE(exits.wait(limit_to_finish_ms));
    EXPECT_FALSE(runtime.state().paid_until);
    release.set_value();  // only so the test can end; its result is dropped
    // Gives the released refresh time to post its result, which must not change the state.
    QTest::qWait(20);
    EXPECT_FALSE(runtime.state().paid_until);
}

}  // namespace
}  // namespace velk
