#include "ui/runtime/runtime.hpp"

#include <QThread>
#include <algorithm>

#include "ui/update.hpp"

namespace velk {
namespace {

// Operations block for up to their own limits (a tool run can take 30 s), so
// there are enough workers for every operation that can be running at once.
constexpr int worker_count = 8;

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

}  // namespace

Runtime::Runtime(const Clock& clock, OperationRunner runner, TimerPeriods periods, QObject* parent)
    : QObject(parent), clock_(clock), runner_(std::move(runner)), periods_(periods) {
    workers_.setMaxThreadCount(worker_count);
    // Operations are rare and far apart; a worker kept for Qt's default 30 s would hold a
    // thread, and wake it to end, long after the start-up's work is done.
    workers_.setExpiryTimeout(0);
}

Runtime::~Runtime() {
    exiting_ = true;
}

void Runtime::start(Boot boot) {
    state_ = std::move(boot.state);
    emit state_changed(state_);
    execute(std::move(boot.task));
}

void Runtime::dispatch(Message message) {
    Q_ASSERT(QThread::currentThread() == thread());
    if (exiting_) return;
    Task task = update(state_, std::move(message), clock_);
    emit state_changed(state_);
    follow_subscription();
    execute(std::move(task));
}

void Runtime::execute(Task task) {
    std::visit(Overloaded{
                   [](std::monostate) {},
                   [this](Operation& operation) { launch(std::move(operation)); },
                   [this](Batch& batch) {
                       for (Task& part : batch.tasks) execute(std::move(part));
                   },
                   [this](ExitCommand) { exit(); },
                   [this](QuitChain& chain) { launch_then_exit(std::move(chain.disconnect)); },
               },
               task.form);
}

void Runtime::launch(Operation operation) {
    workers_.start([this, runner = runner_, operation = std::move(operation)] {
        Message result = runner(operation);
        QMetaObject::invokeMethod(
            this, [this, result = std::move(result)]() mutable { dispatch(std::move(result)); },
            Qt::QueuedConnection);
    });
}

void Runtime::launch_then_exit(Operation operation) {
    workers_.start([this, runner = runner_, operation = std::move(operation)] {
        runner(operation);  // the outcome of the last disconnect is shown nowhere
        QMetaObject::invokeMethod(
            this, [this] { exit(); }, Qt::QueuedConnection);
    });
}

void Runtime::exit() {
    if (exiting_) return;
    exiting_ = true;
    timers_.clear();
    emit exit_requested();
}

void Runtime::follow_subscription() {
    const std::vector<Timer> wanted = subscription(state_);
    std::erase_if(timers_, [&](const auto& entry) {
        return std::find(wanted.begin(), wanted.end(), entry.first) == wanted.end();
    });
    for (const Timer timer : wanted) {
        if (timers_.contains(timer)) continue;  // a running timer keeps its rhythm
        auto qtimer = std::make_unique<QTimer>();
        qtimer->setInterval(timer == Timer::Tick ? periods_.tick : periods_.renewal);
        connect(qtimer.get(), &QTimer::timeout, this, [this, timer] { raise(timer); });
        qtimer->start();
        timers_.emplace(timer, std::move(qtimer));
    }
}

void Runtime::raise(Timer timer) {
    switch (timer) {
        case Timer::Tick:
            dispatch(Tick{clock_.monotonic_now()});
            break;
        case Timer::Renewal:
            dispatch(RenewalDue{});
            break;
    }
}

}  // namespace velk
