/*
 * Reads the demo's timeline into moments and splits one connection, from the toggle press to the
 * drawn panel, into the seven steps of connection_steps. split_connection walks the moments once,
 * in file order, against step_ends, which has one entry for each step but the last. Each step ends
 * at the moment that fulfils its entry, and the panel step takes what is left until `shown`.
 */
#include "connection_steps.hpp"

#include <fstream>
#include <sstream>

namespace velk::bench {

namespace {

// The moment that ends each step but the last: the nth of its kind after the previous one.
struct StepEnd {
    bool begins;
    std::string_view what;
    int nth;
};
// Example: {false, "icacls", 2} ends the hardening step at the second end of an icacls run after
// the registration step ended; `begins` tells a request's begin from its end.
constexpr std::array<StepEnd, connection_steps.size() - 1> step_ends{{
    {false, "POST /v1/tickets", 1},
    {true, "POST /v1/peers", 1},
    {false, "POST /v1/peers", 1},
    {false, "icacls", 2},
    {true, "wireguard", 1},
    {false, "wireguard", 1},
}};

// As the timeline writes the clock.
std::string nanoseconds_text(Clock::time_point at) {
    return std::to_string(std::chrono::nanoseconds(at.time_since_epoch()).count()) + " ns";
}

}  // namespace

Result<std::vector<DemoMoment>> read_demo_timeline(const std::filesystem::path& file) {
    std::ifstream lines(file);
    if (!lines) return failure("cannot read the demo's timeline " + file.string());
    std::vector<DemoMoment> moments;
    for (std::string line; std::getline(lines, line);) {
        // "<monotonic ns> begin|end <what>"
        std::istringstream fields(line);
        long long nanoseconds = 0;
        std::string phase;
        std::string what;
        // A line with a clock that is not a number, an unknown phase or nothing after the phase
        // fails the whole read; an empty file gives no moments.
        if (!(fields >> nanoseconds >> phase) || !std::getline(fields >> std::ws, what) ||
            (phase != "begin" && phase != "end"))
            return failure("the demo's timeline has an odd line: " + line);
        moments.push_back(
            {Clock::time_point(std::chrono::nanoseconds(nanoseconds)), phase == "begin", what});
    }
    return moments;
}

Result<std::vector<Clock::duration>> split_connection(const std::vector<DemoMoment>& timeline,
                                                      Clock::time_point pressed,
                                                      Clock::time_point shown) {
    std::vector<Clock::duration> steps;
    Clock::time_point step_start = pressed;
    auto next = timeline.begin();
    for (size_t step = 0; step < step_ends.size(); ++step) {
        const StepEnd& end = step_ends[step];
        // `next` moves past every moment it looks at, so after a match it points one past the
        // matching moment, hence std::prev below.
        for (int seen = 0; seen < end.nth; ++next) {
            if (next == timeline.end() || next->at > shown)
                return failure("the demo's timeline shows no end of the " +
                               std::string(connection_steps[step].name) +
                               " step between the press at " + nanoseconds_text(pressed) +
                               " and the panel at " + nanoseconds_text(shown));
            // Moments before the step's start are skipped, and the same iterator carries on into
            // the next step, so no moment ends two steps.
            if (next->at >= step_start && next->begins == end.begins && next->what == end.what)
                ++seen;
        }
        // Example: a press at 100 ns and the ticket request ending at 350 ns give a ticket step of
        // 250 ns, and the key step starts at 350 ns.
        steps.push_back(std::prev(next)->at - step_start);
        step_start = std::prev(next)->at;
    }
    // The durations together add up to shown minus pressed.
    steps.push_back(shown - step_start);
    return steps;
}

}  // namespace velk::bench
