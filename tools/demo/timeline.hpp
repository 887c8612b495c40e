#pragma once

#include <filesystem>
#include <string_view>

namespace velk::demo {

enum class Moment { Begin, End };

// Appends one line to the timeline: the monotonic clock in nanoseconds, "begin" or "end",
// and what ran. The services and every stand-in run write to one file on one clock, so a
// benchmark can place each step of a connection. A line that cannot be written is skipped:
// the timeline is for measuring, the demo serves on without it.
void record_moment(const std::filesystem::path& timeline, Moment moment, std::string_view what);

}  // namespace velk::demo
