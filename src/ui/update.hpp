#pragma once

#include "ui/app_state.hpp"
#include "ui/clock.hpp"
#include "ui/message.hpp"
#include "ui/task.hpp"

namespace velk {

inline constexpr std::string_view no_account_hint =
    "No account. Create one or enter your account number on the Account page.";
inline constexpr std::string_view account_number_length_error = "An account number has 20 digits.";

// Applies one message to the state and describes the work it starts. Runs
// nothing itself; time comes from the clock.
Task update(AppState& state, Message message, const Clock& clock);

}  // namespace velk
