#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>

#include "net/https_request.hpp"
#include "tunnel/exit_config.hpp"
#include "tunnel/peer_config.hpp"

namespace velk {

// The exit answered with a status outside 200 to 299.
struct ExitRefusal {
    std::uint16_t status = 0;
    std::string text;  // the `error` of the exit's answer, or empty

    bool operator==(const ExitRefusal&) const = default;
};

// Why an exit call failed: a finished message, or the exit's refusal.
struct ExitError {
    std::variant<std::string, ExitRefusal> reason;

    // The line to show: 401 and 409 get fixed texts without the exit's own,
    // any other refusal reads "The exit refused ({status}): {text}".
    std::string message() const;

    bool operator==(const ExitError&) const = default;
};

// Registers the tunnel's public key at the exit under the ticket. The exit's
// certificate must chain to the first certificate of `api_cert` alone.
std::expected<PeerConfig, ExitError> register_peer(
    const Config& config, std::string_view ticket, std::string_view public_key,
    std::chrono::milliseconds limit = https_time_limit);

// Removes the registration again; any JSON value in the answer will do.
std::expected<void, ExitError> remove_peer(const Config& config, std::string_view ticket,
                                           std::string_view public_key,
                                           std::chrono::milliseconds limit = https_time_limit);

}  // namespace velk
