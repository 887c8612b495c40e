/*
 * Builds fixed AppState values for UI tests, each on top of a simpler one: idle, then idle with an
 * account, then connected with a tunnel. Every value is a constant, so a state built twice is the
 * same.
 */
#include "ui_states.hpp"

namespace velk::testing_support {

Profile profile_with_account() {
    Profile profile = default_profile();
    profile.account = parse_account_number("12345678901234567890");
    return profile;
}

ActiveTunnel tunnel(std::optional<std::uint64_t> ticket_expires) {
    ActiveTunnel up{.public_key = "cHVibGljIGtleQ==",
                    .address = "10.64.0.2/32",
                    .endpoint = "198.51.100.7:51820",
                    .config = std::nullopt,
                    .ticket = std::nullopt};
    // With no expiry the tunnel has no ticket at all.
    if (ticket_expires) up.ticket = TicketIssued{"ticket", *ticket_expires};
    return up;
}

AppState idle() {
    AppState state;
    state.busy = false;
    return state;
}

AppState idle_with_account() {
    AppState state = idle();
    state.profile = profile_with_account();
    return state;
}

AppState connected(std::optional<std::uint64_t> ticket_expires) {
    AppState state = idle_with_account();
    state.tunnel = tunnel(ticket_expires);
    // FixedClock's default monotonic time is one hour past the same zero point, 3590 seconds
    // later.
    state.connected_since = MonotonicTime{} + std::chrono::seconds(10);
    return state;
}

AppState on_page(Page page, std::optional<Profile> profile) {
    AppState state = idle();
    state.page = page;
    // Starts from idle, not idle_with_account, so the profile is exactly the one passed, nullopt
    // included.
    state.profile = std::move(profile);
    return state;
}

}  // namespace velk::testing_support
