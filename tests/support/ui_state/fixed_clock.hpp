#pragma once

#include "ui/clock.hpp"

namespace velk::testing_support {

// A clock that reads whatever the test sets.
struct FixedClock final : Clock {
    MonotonicTime monotonic = MonotonicTime{} + std::chrono::hours(1);
    std::uint64_t unix = 1'000'000;

    MonotonicTime monotonic_now() const override { return monotonic; }
    std::uint64_t unix_now() const override { return unix; }
};

}  // namespace velk::testing_support
