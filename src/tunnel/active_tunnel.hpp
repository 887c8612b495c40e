#pragma once

#include <optional>
#include <string>

#include "account/ticket_issued.hpp"
#include "tunnel/exit_config.hpp"

namespace velk {

// The tunnel this client set up, or recognised at start, while it is up.
struct ActiveTunnel {
    std::string public_key;
    std::string address;
    std::string endpoint;
    std::optional<Config> config{};        // none for a tunnel recognised at start
    std::optional<TicketIssued> ticket{};  // none for a tunnel recognised at start

    bool operator==(const ActiveTunnel&) const = default;
};

}  // namespace velk
