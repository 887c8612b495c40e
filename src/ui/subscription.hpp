#pragma once

#include <chrono>
#include <vector>

#include "ui/app_state.hpp"

namespace velk {

enum class Timer {
    Tick,     // raises Tick with the monotonic reading
    Renewal,  // raises RenewalDue
};

inline constexpr std::chrono::seconds tick_period{1};
inline constexpr std::chrono::seconds renewal_period{300};

// The timers that should run for this state; both run while a tunnel is up.
// Window close requests always become Quit, whatever the state.
std::vector<Timer> subscription(const AppState& state);

}  // namespace velk
