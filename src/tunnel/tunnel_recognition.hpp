#pragma once

#include <optional>
#include <string>
#include <variant>

#include "platform/result.hpp"

namespace velk {

struct NoTunnel {
    bool operator==(const NoTunnel&) const = default;
};

// A tunnel file is left over although no tunnel runs.
struct StaleFile {
    bool operator==(const StaleFile&) const = default;
};

// The running tunnel is the one the tunnel file describes.
struct Managed {
    std::string public_key;
    std::string address;
    std::string endpoint;
    bool operator==(const Managed&) const = default;
};

using TunnelRecognition = std::variant<NoTunnel, StaleFile, Managed>;

// Decides from the running tunnel's public key (none when no tunnel of ours
// runs) and the tunnel file's text (none when there is no file) whether the
// running tunnel is one this client set up. A running tunnel it cannot match
// to the file fails with one text.
Result<TunnelRecognition> recognise_tunnel(const std::optional<std::string>& running_key,
                                           const std::optional<std::string>& config_text);

}  // namespace velk
