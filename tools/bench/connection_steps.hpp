#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.hpp"

namespace velk::bench {

using Clock = std::chrono::steady_clock;

// One line of the demo's timeline: a request to its services or a run of a stand-in
// beginning or ending.
struct DemoMoment {
    Clock::time_point at;
    bool begins = false;
    std::string what;  // "POST /v1/peers", "icacls", ...
};

Result<std::vector<DemoMoment>> read_demo_timeline(const std::filesystem::path& file);

// A connection from the toggle press to the connected panel, in the order its steps end.
struct ConnectionStep {
    std::string_view name;
    std::string_view ends_when;
};
inline constexpr std::array<ConnectionStep, 7> connection_steps{{
    {"ticket", "the account service has answered the ticket request"},
    {"key", "the registration has reached the exit (key made, connection up)"},
    {"registration", "the exit has answered it"},
    {"hardening", "the second icacls run has ended"},
    {"file", "the install run has begun (file written, tool started)"},
    {"install", "the install run has ended"},
    {"panel", "the connected panel is drawn"},
}};

// How long each step of one connection took, in the order above, from the demo's moments
// between the press and the panel; fails naming the first moment missing.
Result<std::vector<Clock::duration>> split_connection(const std::vector<DemoMoment>& timeline,
                                                      Clock::time_point pressed,
                                                      Clock::time_point shown);

}  // namespace velk::bench
