#pragma once

#include <gtest/gtest.h>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>

#include "core_application.hpp"
#include "running_demo.hpp"
#include "scratch_folder.hpp"
#include "test_limits.hpp"
#include "ui/runtime/runtime.hpp"
#include "ui/runtime/system_clock.hpp"

namespace velk {

// The whole client, every operation real, against a demo of the test's own,
// so tests may run side by side.
class ClientWithDemo : public testing::Test {
protected:
    static void SetUpTestSuite() { ensure_core_application(); }

    void SetUp() override { demo_.point_client_at(environment_); }

    // Runs the event loop until a state meets the condition, as each new state
    // arrives, or until the limit.
    static bool reaches(Runtime& runtime, const std::function<bool(const AppState&)>& condition,
                        int limit_ms = testing_support::limit_to_finish_ms) {
        if (condition(runtime.state())) return true;
        QEventLoop loop;
        QObject::connect(&runtime, &Runtime::state_changed, &loop, [&](const AppState& state) {
            if (condition(state)) loop.exit(0);
        });
        // Ends with the wait; a single-shot timer would stay alive until it fired.
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, [&] { loop.exit(1); });
        limit.start(limit_ms);
        return loop.exec() == 0;
    }

    // Waits for the operation started by the last message to finish.
    static bool settles(Runtime& runtime, const std::function<bool(const AppState&)>& condition) {
        return reaches(runtime, [&](const AppState& s) { return !s.busy && condition(s); });
    }

    // The services' time moved by `shift`, so a test chooses whether the
    // tickets they issue count as due for renewal.
    struct ShiftedClock final : Clock {
        MonotonicTime monotonic_now() const override { return system.monotonic_now(); }
        std::uint64_t unix_now() const override {
            return static_cast<std::uint64_t>(static_cast<std::int64_t>(system.unix_now()) +
                                              shift.count());
        }
        std::chrono::seconds shift{0};
        SystemClock system;
    };

    testing_support::ScratchFolder scratch_;
    testing_support::RunningDemo demo_{scratch_ / "demo"};
    testing_support::ScopedEnvironment environment_;
    ShiftedClock clock_;
};

}  // namespace velk
