/*
 * Starts one program on a virtual display and times what the display reports of it: its first
 * mapped and drawn window, a given look, a click, and its end after a close request. The waits on
 * events go through take_reports_until, which takes the display's window events, checks for the
 * process's end and sleeps in poll on both until a wanted event comes or the deadline passes.
 * wait_for_first_paint must come first, since it sets window_, which wait_for_look, click and
 * close act on.
 */
#include "program_on_display.hpp"

#include <poll.h>

#include <array>

namespace velk::bench {

namespace {

using testing_support::VirtualDisplay;
using Kind = VirtualDisplay::WindowEvent::Kind;

// Rounded up so poll does not wake just before the deadline and spin; a passed deadline gives 0, a
// poll that only looks.
int milliseconds_until(Clock::time_point deadline) {
    return static_cast<int>(std::max<long long>(
        0, std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count()));
}

}  // namespace

ProgramOnDisplay::ProgramOnDisplay(VirtualDisplay& display, const std::vector<std::string>& command,
                                   const std::filesystem::path& error_file)
    : display_(display),
      name_(std::filesystem::path(command.back()).filename().string()),
      started_(Clock::now()),
      process_(command, error_file) {}

Result<void> ProgramOnDisplay::wait_for_first_paint(Clock::duration limit) {
    // One pass over the reports: a drawing read together with the mapping must count.
    std::optional<Clock::time_point> mapped;
    const auto painted = take_reports_until(Clock::now() + limit, [&](const auto& event) {
        // Under Wine the desktop maps a window of its own when the first program starts.
        if (event.kind == Kind::Mapped && !mapped &&
            display_.window_process(event.window) == process_.pid()) {
            window_ = event.window;
            // The mapping time is read when its report is taken.
            mapped = Clock::now();
        }
        // Once the program's window is mapped, a drawing of any window ends the wait.
        return mapped && event.kind == Kind::Drawn;
    });
    if (!painted) return failure(painted.error());
    if (!*painted)
        return failure(name_ + (mapped ? " drew nothing" : " mapped no window") + " in time");
    mapped_ = *mapped;
    // The time take_reports_until read as it took the Drawn report.
    painted_ = **painted;
    return {};
}

Result<void> ProgramOnDisplay::run_for(Clock::duration span) {
    const auto ran = take_reports_until(Clock::now() + span, [](const auto&) { return false; });
    if (!ran) return failure(ran.error());
    return {};
}

Result<Clock::time_point> ProgramOnDisplay::wait_for_look(
    const std::function<bool(const QImage&)>& looks, const std::string& what,
    Clock::duration limit) {
    // The window may look so already.
    if (looks(display_.screenshot(window_))) return Clock::now();
    const auto seen = take_reports_until(Clock::now() + limit, [&](const auto& event) {
        // Each Drawn report of any window makes a fresh screenshot of the program's window to
        // test.
        return event.kind == Kind::Drawn && looks(display_.screenshot(window_));
    });
    if (!seen) return failure(seen.error());
    if (!*seen) return failure(name_ + " did not show " + what + " in time");
    return **seen;
}

Clock::time_point ProgramOnDisplay::click(QPoint place) const {
    // Read before sending: nothing can answer a click before it exists, while this process
    // may be paused after sending and read the clock late.
    const Clock::time_point sent = Clock::now();
    display_.click(window_, place);
    return sent;
}

Result<Clock::duration> ProgramOnDisplay::close(Clock::duration limit) {
    const Clock::time_point asked = Clock::now();
    display_.request_close(window_);
    // The end is polled directly, not through take_reports_until, so display events that come
    // meanwhile are left untaken.
    pollfd ended{process_.exit_event(), POLLIN, 0};
    if (poll(&ended, 1, milliseconds_until(asked + limit)) != 1)
        return failure(name_ + " did not end in time after the close request");
    const Clock::time_point exited = Clock::now();
    // Ending in time with a status other than 0 is still a failure.
    if (process_.status() != 0)
        return failure(name_ + " ended with status " + std::to_string(*process_.status()));
    return exited - asked;
}

Result<std::optional<Clock::time_point>> ProgramOnDisplay::take_reports_until(
    Clock::time_point deadline,
    const std::function<bool(const VirtualDisplay::WindowEvent&)>& wanted) {
    for (;;) {
        std::optional<Clock::time_point> seen;
        display_.take_events([&](const VirtualDisplay::WindowEvent& event) {
            // Only the first wanted event is timed; the rest of the batch is still taken, without
            // the predicate being called again.
            if (!seen && wanted(event)) seen = Clock::now();
        });
        if (seen) return seen;
        // Checked after the events, so a report taken before the end still counts, while any end
        // during a wait fails, status 0 included.
        if (process_.status())
            return failure(name_ + " ended with status " + std::to_string(*process_.status()));
        if (Clock::now() >= deadline) return std::nullopt;
        // Events the display has already read in are taken again before any sleep.
        if (display_.has_taken_in_events()) continue;
        std::array<pollfd, 2> sources{
            {{display_.event_source(), POLLIN, 0}, {process_.exit_event(), POLLIN, 0}}};
        // Wakes on new display data, on the process's end or at the deadline; the loop then checks
        // all three again.
        poll(sources.data(), sources.size(), milliseconds_until(deadline));
    }
}

}  // namespace velk::bench
