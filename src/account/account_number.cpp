/*
 * Parses typed or stored text into an AccountNumber, the only way to build one, and formats a
 * parsed number as four-digit groups for display.
 */
#include "account/account_number.hpp"

#include <algorithm>

namespace velk {

namespace {
constexpr size_t account_number_length = 20;
constexpr size_t group_length = 4;
}  // namespace

std::optional<AccountNumber> parse_account_number(std::string_view text) {
    std::string digits;
    for (const char c : text) {
        if (c == ' ' || c == '-') continue;
        // Any other character, letters and non-ASCII bytes included, rejects the whole text
        // instead of being skipped.
        if (c < '0' || c > '9') return std::nullopt;
        digits.push_back(c);
    }
    if (digits.size() != account_number_length) return std::nullopt;
    return AccountNumber(std::move(digits));
}

std::string group_account_number(const AccountNumber& number) {
    std::string grouped;
    const std::string& digits = number.digits();
    // With 20 digits the group starts are 0, 4, 8, 12 and 16, giving five full groups.
    for (size_t start = 0; start < digits.size(); start += group_length) {
        if (start > 0) grouped.push_back(' ');
        grouped.append(digits, start, group_length);
    }
    return grouped;
}

}  // namespace velk
