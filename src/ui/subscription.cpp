/*
 * Timers run exactly while connected_since is set, which marks an up tunnel.
 */
#include "ui/subscription.hpp"

namespace velk {

std::vector<Timer> subscription(const AppState& state) {
    if (!state.connected_since) return {};
    return {Timer::Tick, Timer::Renewal};
}

}  // namespace velk
