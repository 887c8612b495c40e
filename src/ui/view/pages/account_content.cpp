#include "ui/view/pages/account_content.hpp"

#include "account/account_number.hpp"
#include "account/paid_time.hpp"

namespace velk {

bool has_account(const AppState& state) {
    return state.profile && state.profile->account;
}

std::optional<AccountValues> account_values(const AppState& state, std::uint64_t now) {
    if (!has_account(state)) return std::nullopt;
    std::string time_left = "\u2014";
    if (state.paid_until) time_left = time_left_text(*state.paid_until, now).value_or("None");
    return AccountValues{group_account_number(*state.profile->account), std::move(time_left)};
}

AccountResults account_results(const AppState& state) {
    return {has_account(state) ? state.profile->account : std::nullopt, state.paid_until,
            state.account_error};
}

std::optional<std::string> account_announcement(const AccountResults& before, const AppState& state,
                                                std::uint64_t now) {
    const AccountResults after = account_results(state);
    if (after.error && after.error != before.error) return after.error;
    const std::optional<AccountValues> values = account_values(state, now);
    if (!values) return std::nullopt;
    const std::string time_left = "Time left " + values->time_left;
    if (after.account != before.account)
        return "Account number " + values->number + ". " + time_left;
    if (after.paid_until != before.paid_until) return time_left;
    return std::nullopt;
}

}  // namespace velk
