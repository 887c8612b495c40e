#include "peer_registry.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <optional>

#include "demo_network.hpp"

namespace velk::demo {

namespace {

constexpr std::uint32_t last_host = 0xFFFE;  // hosts of 10.64.0.0/16

const Refusal ticket_refused{401, "Unknown or expired ticket."};
const Refusal key_taken{409, "This key belongs to another ticket."};

std::string host_address(std::uint32_t host) {
    return "10.64." + std::to_string(host >> 8) + "." + std::to_string(host & 0xFF) + "/32";
}

}  // namespace

PeerRegistry::PeerRegistry(const AccountBook& accounts, ExitTunnel& tunnel,
                           std::filesystem::path snapshot)
    : accounts_(accounts), tunnel_(tunnel), snapshot_(std::move(snapshot)) {
    write_snapshot();
}

std::expected<PeerAnswer, Refusal> PeerRegistry::add(const std::string& ticket,
                                                     const std::string& public_key,
                                                     std::uint64_t now) {
    const std::optional<TicketHolder> holder = accounts_.ticket_holder(ticket, now);
    if (!holder) return std::unexpected(ticket_refused);
    std::lock_guard lock(mutex_);
    forget_expired(now);
    auto found = peers_.find(public_key);
    if (found != peers_.end()) {
        if (found->second.account != holder->account) return std::unexpected(key_taken);
        found->second.expires = std::max(found->second.expires, holder->expires);
    } else {
        if (next_host_ > last_host)
            return std::unexpected(Refusal{503, "No tunnel addresses left."});
        const std::string address = host_address(next_host_);
        if (auto admitted = tunnel_.admit(public_key, address); !admitted)
            return std::unexpected(
                Refusal{503, "The exit's tunnel refused the peer: " + admitted.error()});
        ++next_host_;
        found = peers_.emplace(public_key, Peer{address, holder->account, holder->expires}).first;
    }
    write_snapshot();
    return PeerAnswer{found->second.address, std::string(exit_tunnel_address), tunnel_.public_key(),
                      tunnel_.endpoint()};
}

std::expected<void, Refusal> PeerRegistry::remove(const std::string& ticket,
                                                  const std::string& public_key,
                                                  std::uint64_t now) {
    const std::optional<TicketHolder> holder = accounts_.ticket_holder(ticket, now);
    if (!holder) return std::unexpected(ticket_refused);
    std::lock_guard lock(mutex_);
    forget_expired(now);
    const auto found = peers_.find(public_key);
    if (found == peers_.end()) return std::unexpected(Refusal{404, "No such peer."});
    if (found->second.account != holder->account) return std::unexpected(key_taken);
    tunnel_.drop(public_key);
    peers_.erase(found);
    write_snapshot();
    return {};
}

void PeerRegistry::forget_expired(std::uint64_t now) {
    std::erase_if(peers_, [this, now](const auto& entry) {
        if (entry.second.expires > now) return false;
        tunnel_.drop(entry.first);
        return true;
    });
}

void PeerRegistry::write_snapshot() const {
    nlohmann::ordered_json peers = nlohmann::ordered_json::array();
    for (const auto& [key, peer] : peers_)
        peers.push_back({{"public_key", key}, {"address", peer.address}});
    // Written aside and renamed, so a reader never sees half a file.
    std::filesystem::path partial = snapshot_;
    partial += ".tmp";
    std::ofstream(partial, std::ios::binary | std::ios::trunc) << peers.dump(2) << '\n';
    std::filesystem::rename(partial, snapshot_);
}

}  // namespace velk::demo
