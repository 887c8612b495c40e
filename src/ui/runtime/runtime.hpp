#pragma once

#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

#include "ui/app_state.hpp"
#include "ui/boot.hpp"
#include "ui/clock.hpp"
#include "ui/message.hpp"
#include "ui/runtime/operation_runner.hpp"
#include "ui/subscription.hpp"
#include "ui/task.hpp"

namespace velk {

struct TimerPeriods {
    std::chrono::milliseconds tick = tick_period;
    std::chrono::milliseconds renewal = renewal_period;
};

// The Qt side of the loop. Owns the one AppState, applies every message on the
// GUI thread, runs operations on worker threads and posts each result back as
// a queued call, and keeps the timers in line with subscription().
class Runtime : public QObject {
    Q_OBJECT
public:
    Runtime(const Clock& clock, OperationRunner runner, TimerPeriods periods = {},
            QObject* parent = nullptr);
    ~Runtime() override;

    // Takes the initial state and starts its work.
    void start(Boot boot);
    void dispatch(Message message);

    const AppState& state() const { return state_; }

signals:
    void state_changed(const velk::AppState& state);
    // The update logic asked the program to end; no message is applied after it.
    void exit_requested();

private:
    void execute(Task task);
    void launch(Operation operation);
    void launch_then_exit(Operation operation);
    void exit();
    void follow_subscription();
    void raise(Timer timer);

    const Clock& clock_;
    OperationRunner runner_;
    TimerPeriods periods_;
    AppState state_;
    bool exiting_ = false;
    std::map<Timer, std::unique_ptr<QTimer>> timers_;
    // Declared last so it is destroyed first: no worker outlives what it posts to.
    QThreadPool workers_;
};

}  // namespace velk
