#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "account/profile.hpp"
#include "tunnel/active_tunnel.hpp"
#include "ui/clock.hpp"
#include "ui/options.hpp"
#include "ui/page.hpp"

namespace velk {

inline constexpr std::size_t exit_count = 6;

// Everything the window shows. Only update() changes it.
struct AppState {
    Page page = Page::Home;
    std::size_t selected_exit = 0;  // 0 to exit_count - 1
    Protocol protocol = Protocol::WireGuard;
    Obfuscation obfuscation = Obfuscation::Off;
    bool port_forwarding = false;

    std::optional<Profile> profile;           // none until loaded, and for good if loading failed
    std::optional<std::uint64_t> paid_until;  // as last reported by the account service
    std::string account_input;
    std::string voucher_input;

    std::optional<ActiveTunnel> tunnel;
    std::optional<MonotonicTime> connected_since;
    std::chrono::steady_clock::duration connected_for{};

    std::optional<std::string> notice;         // Home page message line
    std::optional<std::string> account_error;  // Account page message line
    std::optional<std::string> renewal_error;  // last renewal failure

    bool busy = true;  // the start-up status check runs from the first moment
    bool quit_requested = false;

    bool operator==(const AppState&) const = default;
};

}  // namespace velk
