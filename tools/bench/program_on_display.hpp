#pragma once

#include <QImage>
#include <QPoint>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "platform/result.hpp"
#include "virtual_display.hpp"

namespace velk::bench {

using Clock = std::chrono::steady_clock;

// One program started on the benchmark's display, alone there, and the moments it reached.
// Every moment is taken when the display's report of it is read.
class ProgramOnDisplay {
public:
    // `command` ends with the program, which may be started through a loader such as Wine's.
    ProgramOnDisplay(testing_support::VirtualDisplay& display,
                     const std::vector<std::string>& command,
                     const std::filesystem::path& error_file);

    // Waits for the program's window to be mapped, then for the first drawing on the screen.
    Result<void> wait_for_first_paint(Clock::duration limit);
    Clock::duration start_to_mapped() const { return mapped_ - started_; }
    Clock::duration start_to_paint() const { return painted_ - started_; }

    pid_t pid() const { return process_.pid(); }

    // Lets it run, taking the display's reports meanwhile; fails if it ends.
    Result<void> run_for(Clock::duration span);
    // Waits for the drawing after which the window `looks` so; the moment of that drawing.
    Result<Clock::time_point> wait_for_look(const std::function<bool(const QImage&)>& looks,
                                            const std::string& what, Clock::duration limit);
    // Clicks at a place in the window; the moment just before the click was sent.
    Clock::time_point click(QPoint place) const;
    // Asks the window to close, as a window manager would, and waits for the program to end
    // with status 0; the time that took.
    Result<Clock::duration> close(Clock::duration limit);

private:
    // Takes the display's reports until `wanted` holds for one (its moment), the program
    // ends (a failure) or `deadline` passes (no moment).
    Result<std::optional<Clock::time_point>> take_reports_until(
        Clock::time_point deadline,
        const std::function<bool(const testing_support::VirtualDisplay::WindowEvent&)>& wanted);

    testing_support::VirtualDisplay& display_;
    std::string name_;
    Clock::time_point started_;
    testing_support::ChildProcess process_;
    unsigned long window_ = 0;
    Clock::time_point mapped_;
    Clock::time_point painted_;
};

}  // namespace velk::bench
