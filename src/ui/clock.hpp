#pragma once

#include <chrono>
#include <cstdint>

namespace velk {

using MonotonicTime = std::chrono::steady_clock::time_point;

// The two readings the update logic needs, injected so every rule can be
// tested without real time passing.
class Clock {
public:
    virtual ~Clock() = default;
    virtual MonotonicTime monotonic_now() const = 0;
    virtual std::uint64_t unix_now() const = 0;  // whole seconds since 1970, 0 before it
};

}  // namespace velk
