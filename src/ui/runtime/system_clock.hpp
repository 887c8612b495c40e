/*
 * The production Clock, passing both readings straight through to system time.
 */
#pragma once

#include "ui/clock.hpp"

namespace velk {

class SystemClock final : public Clock {
public:
    MonotonicTime monotonic_now() const override;
    std::uint64_t unix_now() const override;
};

}  // namespace velk
