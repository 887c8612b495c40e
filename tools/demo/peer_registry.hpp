#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "account_book.hpp"
#include "exit_tunnel.hpp"
#include "refusal.hpp"

namespace velk::demo {

// What the exit tells a registered peer.
struct PeerAnswer {
    std::string address;
    std::string dns;
    std::string server_public_key;
    std::string endpoint;
};

// The exit's peers, each held by the ticket it was last registered with.
// A key moves to a new ticket of the same account (renewal, or a client that
// found its tunnel running after a restart) and keeps its address; a valid
// ticket of another account holding it is a conflict. A peer whose ticket
// expired is forgotten. Every peer served is let into `tunnel` and dropped
// from it again. Every change is mirrored to `snapshot` as JSON so a test can
// see what the exit holds. Thread-safe.
class PeerRegistry {
public:
    PeerRegistry(const AccountBook& accounts, ExitTunnel& tunnel, std::filesystem::path snapshot);

    std::expected<PeerAnswer, Refusal> add(const std::string& ticket, const std::string& public_key,
                                           std::uint64_t now);

    std::expected<void, Refusal> remove(const std::string& ticket, const std::string& public_key,
                                        std::uint64_t now);

private:
    struct Peer {
        std::string address;
        std::string account;
        std::uint64_t expires;  // of the ticket holding it
    };

    void forget_expired(std::uint64_t now);
    void write_snapshot() const;

    const AccountBook& accounts_;
    ExitTunnel& tunnel_;
    const std::filesystem::path snapshot_;
    std::mutex mutex_;
    std::map<std::string, Peer> peers_;  // by public key
    std::uint32_t next_host_ = 2;        // 10.64.0.1 is the exit itself
};

}  // namespace velk::demo
