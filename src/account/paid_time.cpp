/*
 * Converts clock readings to unsigned Unix seconds and turns the paid time that remains into a
 * short English phrase.
 */
#include "account/paid_time.hpp"

namespace velk {

namespace {
constexpr std::uint64_t seconds_per_hour = 3600;
constexpr std::uint64_t seconds_per_day = 86400;

std::string count_of(std::uint64_t n, const char* unit) {
    // Only a count of exactly 1 stays singular; a count of 0 never reaches here.
    return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
}
}  // namespace

std::uint64_t unix_seconds(std::chrono::system_clock::time_point moment) {
    const auto since_epoch = moment.time_since_epoch();
    // Moments before the epoch clamp to 0, so the cast to unsigned cannot wrap.
    if (since_epoch.count() < 0) return 0;
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count());
}

std::uint64_t unix_now() {
    return unix_seconds(std::chrono::system_clock::now());
}

std::optional<std::string> time_left_text(std::uint64_t paid_until, std::uint64_t now) {
    if (paid_until <= now) return std::nullopt;
    const std::uint64_t left = paid_until - now;
    if (left < seconds_per_hour) return "Under 1 hour";
    // Whole units round down: 7199 seconds left gives "1 hour", and 172799 gives "1 day".
    if (left < seconds_per_day) return count_of(left / seconds_per_hour, "hour");
    return count_of(left / seconds_per_day, "day");
}

}  // namespace velk
