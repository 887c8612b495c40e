/*
 * Tests the functions that turn application state into the Account page's values and its
 * announcement text. The first test runs account_values and has_account over a table of profile
 * and paid-until pairs at a fixed clock. The second builds an after-state from a shared
 * before-state by applying each case's change. It then checks what account_announcement reports
 * when given the results taken from the before-state.
 */
#include "ui/view/pages/account_content.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace velk {
namespace {

// A fixed clock so every time-left text is predictable; each case sets paid_until relative to it.
constexpr std::uint64_t now = 1'800'000'000;

TEST(AccountValues, BodyAndValuesFollowTheProfileAndPaidTime) {
    Profile without_account = default_profile();
    Profile with_account = default_profile();
    // The stored form is bare digits whatever the user typed; display regroups it.
    with_account.account = parse_account_number("12-34-5678 9012 3456-7890");
    // The twenty stored digits regrouped in fours, which is the form every case with an account
    // expects.
    const std::string grouped = "1234 5678 9012 3456 7890";

    // Expected is nullopt exactly when no account number is known. For example, now + 5*3600 + 59
    // leaves 18059 seconds, shown as "5 hours", so the 59 extra seconds do not change the count.
    // One second left already reads "Under 1 hour".
    const struct {
        const char* name;
        std::optional<Profile> profile;
        std::optional<std::uint64_t> paid_until;
        std::optional<AccountValues> expected;
    } cases[] = {
        {"before the profile is loaded", std::nullopt, now + 7200, std::nullopt},
        {"profile without account", without_account, now + 7200, std::nullopt},
        {"no status yet", with_account, std::nullopt, AccountValues{grouped, "\u2014"}},
        {"ends this second", with_account, now, AccountValues{grouped, "None"}},
        {"ended", with_account, 0, AccountValues{grouped, "None"}},
        {"one second left", with_account, now + 1, AccountValues{grouped, "Under 1 hour"}},
        {"hours", with_account, now + 5 * 3600 + 59, AccountValues{grouped, "5 hours"}},
        {"days", with_account, now + 40 * 86400, AccountValues{grouped, "40 days"}},
    };
    for (const auto& c : cases) {
        AppState state;
        state.profile = c.profile;
        state.paid_until = c.paid_until;
        // The two checks tie together: account_values yields a value exactly when has_account is
        // true.
        EXPECT_EQ(account_values(state, now), c.expected) << c.name;
        EXPECT_EQ(has_account(state), c.expected.has_value()) << c.name;
    }
}

TEST(AccountAnnouncement, TellsOfANewResultAndNothingElse) {
    Profile with_account = default_profile();
    with_account.account = parse_account_number("1234 5678 9012 3456 7890");
    AppState before;
    before.profile = with_account;
    // The before-state shows five hours left, so each change below is a difference from that.
    before.paid_until = now + 5 * 3600;
    const std::string refused =
        "The account service refused (404 Not Found): Unknown voucher code.";

    const struct {
        const char* name;
        std::function<void(AppState&)> change;
        std::optional<std::string> expected;
    } cases[] = {
        {"nothing new", [](AppState&) {}, std::nullopt},
        {"a voucher's time", [](AppState& s) { s.paid_until = now + 35 * 86400; },
         "Time left 35 days"},
        {"paid time over", [](AppState& s) { s.paid_until = 0; }, "Time left None"},
        {"a new account",
         [](AppState& s) {
             s.profile->account = parse_account_number("11112222333344445555");
             s.paid_until = 0;
         },
         "Account number 1111 2222 3333 4444 5555. Time left None"},
        {"a failure", [&](AppState& s) { s.account_error = refused; }, refused},
        {"a failure before new time",
         [&](AppState& s) {
             s.account_error = refused;
             s.paid_until = 0;
         },
         refused},
        {"the account forgotten", [](AppState& s) { s.profile->account.reset(); }, std::nullopt},
    };
    for (const auto& c : cases) {
        AppState after = before;
        c.change(after);
        // account_results(before) is the snapshot the announcement compares against. A failure is
        // reported in place of new time, a new account gives number and time joined by ". ", and
        // forgetting the account reports nothing.
        EXPECT_EQ(account_announcement(account_results(before), after, now), c.expected) << c.name;
    }

    // Only a new failure is told; the clock moving the hours on tells nothing.
    AppState failed = before;
    failed.account_error = refused;
    // account_results takes no clock, and the same error is in both the snapshot and the state, so
    // nothing counts as new.
    EXPECT_EQ(account_announcement(account_results(failed), failed, now + 3600), std::nullopt);
}

}  // namespace
}  // namespace velk
