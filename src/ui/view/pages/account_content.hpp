#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/app_state.hpp"

namespace velk {

// What the Account page shows, worked out without any widget.

// Whether the profile holds an account; without one (or without a profile at
// all) the page offers to create or enter one.
bool has_account(const AppState& state);

struct AccountValues {
    std::string number;     // in five groups of four digits
    std::string time_left;  // "—" before any status, "None" once paid time is over

    bool operator==(const AccountValues&) const = default;
};

// None exactly when has_account is false.
std::optional<AccountValues> account_values(const AppState& state, std::uint64_t now);

// What the page shows of the account operations' results.
struct AccountResults {
    std::optional<AccountNumber> account;
    std::optional<std::uint64_t> paid_until;
    std::optional<std::string> error;

    bool operator==(const AccountResults&) const = default;
};

AccountResults account_results(const AppState& state);

// What a screen reader is told when the results shown change from `before` to
// the state's: a new failure; else a new account with its time left; else the
// new time left. None when none of these changed: the clock alone tells nothing.
std::optional<std::string> account_announcement(const AccountResults& before, const AppState& state,
                                                std::uint64_t now);

}  // namespace velk
