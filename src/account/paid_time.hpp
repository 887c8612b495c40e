#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace velk {

// Whole seconds since 1970-01-01 00:00 UTC, truncated; 0 for any earlier moment.
std::uint64_t unix_seconds(std::chrono::system_clock::time_point moment);

// unix_seconds of the system clock's reading.
std::uint64_t unix_now();

// "Under 1 hour", "5 hours", "1 day", "40 days"; none once paid_until is not
// later than now.
std::optional<std::string> time_left_text(std::uint64_t paid_until, std::uint64_t now);

}  // namespace velk
