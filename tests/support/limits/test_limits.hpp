#pragma once

#include <chrono>

namespace velk::testing_support {

// Tests must hold on a loaded machine: a sanitizer build on two cores that
// other builds keep busy. Whether a step finishes or is stopped must not
// depend on how busy the machine is.

// For a step the test expects to finish: far above what it takes there, so
// only a fault ever waits it out.
inline constexpr std::chrono::milliseconds limit_to_finish = std::chrono::seconds(20);
// The same for Qt's waits, which take an int of milliseconds.
inline constexpr int limit_to_finish_ms = static_cast<int>(limit_to_finish.count());

// For a step the test expects to be stopped, where nothing else has to finish
// under the same limit: short, so the test stays quick.
inline constexpr std::chrono::milliseconds limit_to_stop = std::chrono::milliseconds(300);

// For a step the test expects to be stopped under a limit that other steps of
// the same run must beat (tools run before it, an answer's head before its
// stalled body): long enough for those, short enough to wait out.
inline constexpr std::chrono::milliseconds shared_limit_to_stop = std::chrono::seconds(3);

// How long a stand-in takes that a limit must stop: far beyond every limit
// that stops it, so it is never done in time.
inline constexpr std::chrono::milliseconds stall = std::chrono::seconds(60);

// How long a stopped step may take past its limit to come back on a loaded
// machine; still far less than the stall it was stopped in.
inline constexpr std::chrono::milliseconds return_after_limit = std::chrono::seconds(5);

}  // namespace velk::testing_support
