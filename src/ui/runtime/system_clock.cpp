#include "ui/runtime/system_clock.hpp"

#include <chrono>

namespace velk {

MonotonicTime SystemClock::monotonic_now() const { return std::chrono::steady_clock::now(); }

std::uint64_t SystemClock::unix_now() const {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
    return seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
}

}  // namespace velk
