#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velk {

// Exactly 20 ASCII digits; no other form of an account number exists in memory.
class AccountNumber {
public:
    const std::string& digits() const { return digits_; }
    bool operator==(const AccountNumber&) const = default;

private:
    friend std::optional<AccountNumber> parse_account_number(std::string_view text);
    explicit AccountNumber(std::string digits) : digits_(std::move(digits)) {}
    std::string digits_;
};

// The one reading rule for every number entering the program (the profile, the
// user's typing, the account service): spaces and hyphen-minus signs are dropped
// wherever they stand, then exactly 20 ASCII digits must remain.
std::optional<AccountNumber> parse_account_number(std::string_view text);

// Five groups of four digits joined by single spaces, for display only.
std::string group_account_number(const AccountNumber& number);

}  // namespace velk
