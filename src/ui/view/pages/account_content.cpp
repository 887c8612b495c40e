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

}  // namespace velk
