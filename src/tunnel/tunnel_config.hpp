#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/result.hpp"
#include "tunnel/peer_config.hpp"

namespace velk {

// The ten-line WireGuard configuration for the exit's answer. Every field of the
// answer is checked, in the order address, dns, server_public_key, endpoint, and
// the text is written from the parsed values, never copied from the answer.
// The private key text is inserted as it is: it comes from generate_key_pair.
// A refused field gives
// "The exit sent an invalid {field}; refusing to write the tunnel config."
Result<std::string> render_tunnel_config(std::string_view private_key, const PeerConfig& peer);

// The value of the first line anywhere in the text that assigns the key
// ("key = value", white space around both trimmed, a CR before the LF ignored).
std::optional<std::string> read_config_value(std::string_view text, std::string_view key);

}  // namespace velk
