#pragma once

#include <chrono>
#include <expected>
#include <string>
#include <string_view>

#include "net/https_request.hpp"
#include "net/json_api.hpp"
#include "tunnel/exit_config.hpp"
#include "tunnel/peer_config.hpp"

namespace velk {

// Why an exit call failed: a finished message, or the exit's refusal.
struct ExitError {
    ApiFailure reason;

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

// What the body of a 2xx answer holds: for a registration the PeerConfig, for a
// removal any single JSON value. Anything else fails with
// "Unexpected answer from the exit: {error}".
std::expected<PeerConfig, ExitError> read_peer_config(std::string_view body);
std::expected<void, ExitError> read_removal(std::string_view body);

}  // namespace velk
