/*
 * Reads real time: the steady clock for durations, and the shared unix_now helper for whole
 * seconds.
 */
#include "ui/runtime/system_clock.hpp"

#include "account/paid_time.hpp"

namespace velk {

MonotonicTime SystemClock::monotonic_now() const {
    return std::chrono::steady_clock::now();
}

std::uint64_t SystemClock::unix_now() const {
    return velk::unix_now();
}

}  // namespace velk
