#pragma once

#include <cstdint>
#include <optional>

#include "ui/app_state.hpp"

namespace velk::testing_support {

// The default profile holding the account 1234 5678 9012 3456 7890.
Profile profile_with_account();

// A tunnel as one recognised at start (no config), with a ticket only when
// its end is given.
ActiveTunnel tunnel(std::optional<std::uint64_t> ticket_expires = std::nullopt);

// Nothing running and no profile read yet.
AppState idle();

// Idle with the profile holding the account.
AppState idle_with_account();

// Idle with the account and tunnel(ticket_expires) up since ten seconds on
// the monotonic clock.
AppState connected(std::optional<std::uint64_t> ticket_expires = std::nullopt);

// Idle on the page, with the profile given.
AppState on_page(Page page, std::optional<Profile> profile = std::nullopt);

}  // namespace velk::testing_support
