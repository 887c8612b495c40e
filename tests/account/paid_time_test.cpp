/*
 * Tests time_left_text, which words the paid time left between two Unix-second values, and
 * unix_seconds and unix_now, which turn clock readings into such values.
 */
#include "account/paid_time.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace velk {
namespace {

TEST(PaidTimeTest, TimeLeftBoundaries) {
    constexpr std::uint64_t now = 1'700'000'000;
    // Nothing is left at or before now. Below 3600 seconds it reads "Under 1 hour", below 86400
    // whole hours, and beyond that whole days, each rounded down; now+7199 gives "1 hour".
    const std::pair<std::uint64_t, std::optional<std::string>> cases[] = {
        {0, std::nullopt},
        {now - 1, std::nullopt},
        {now, std::nullopt},
        {now + 1, "Under 1 hour"},
        {now + 3599, "Under 1 hour"},
        {now + 3600, "1 hour"},
        {now + 7199, "1 hour"},
        {now + 7200, "2 hours"},
        {now + 86399, "23 hours"},
        {now + 86400, "1 day"},
        {now + 172799, "1 day"},
        {now + 172800, "2 days"},
        {now + 1000 * 86400 + 5, "1000 days"},
    };
    for (const auto& [paid_until, text] : cases) {
        SCOPED_TRACE(paid_until - now);
        EXPECT_EQ(time_left_text(paid_until, now), text);
    }
}

TEST(PaidTimeTest, FarFutureAndEpochClock) {
    constexpr auto max = std::numeric_limits<std::uint64_t>::max();
    // The largest paid time with a clock of 0 gives max/86400 days, which checks that nothing
    // overflows.
    EXPECT_EQ(time_left_text(max, 0), std::to_string(max / 86400) + " days");
    // A clock before 1970 reads 0, so any paid time above 0 is left.
    EXPECT_EQ(time_left_text(1, 0), "Under 1 hour");
}

TEST(PaidTimeTest, UnixSecondsTruncatesAndStopsAtTheEpoch) {
    using namespace std::chrono;
    const system_clock::time_point epoch{};
    // 1999 ms truncates to 1 second rather than rounding to 2.
    EXPECT_EQ(unix_seconds(epoch + milliseconds(1999)), 1u);
    EXPECT_EQ(unix_seconds(epoch), 0u);
    EXPECT_EQ(unix_seconds(epoch - milliseconds(500)), 0u);
    EXPECT_EQ(unix_seconds(epoch - hours(24 * 365)), 0u);
    const auto now = unix_now();
    // Only a lower bound is checked, because the real clock is read.
    EXPECT_GE(now, 1'700'000'000u);
}

}  // namespace
}  // namespace velk
