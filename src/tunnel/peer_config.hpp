#pragma once

#include <string>

namespace velk {

// The exit's answer to a key registration, as sent; validated before use.
struct PeerConfig {
    std::string address;
    std::string dns;
    std::string server_public_key;
    std::string endpoint;

    bool operator==(const PeerConfig&) const = default;
};

}  // namespace velk
