#include "peer_registry.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <optional>

namespace velk::demo {

namespace {

constexpr const char* exit_dns = "10.64.0.1";
constexpr const char* exit_endpoint = "127.0.0.1:51820";
constexpr std::uint32_t last_host = 0xFFFE;  // hosts of 10.64.0.0/16

const Refusal ticket_refused{401, "Unknown or expired ticket."};
const Refusal key_taken{409, "This key belongs to another ticket."};

std::string host_address(std::uint32_t host) {
    return "10.64." + std::to_string(host >> 8) + "." + std::to_string(host & 0xFF) + "/32";
}

}  // namespace

PeerRegistry::PeerRegistry(const AccountBook& accounts, std::string server_public_key,
                           std::filesystem::path snapshot)
    : accounts_(accounts),
      server_public_key_(std::move(server_public_key)),
      snapshot_(std::move(snapshot)) {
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
        found = peers_
                    .emplace(public_key,
                             Peer{host_address(next_host_++), holder->account, holder->expires})
                    .first;
    }
    write_snapshot();
    return PeerAnswer{found->second.address, exit_dns, server_public_key_, exit_endpoint};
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
    peers_.erase(found);
    write_snapshot();
    return {};
}

void PeerRegistry::forget_expired(std::uint64_t now) {
    std::erase_if(peers_, [now](const auto& entry) { return entry.second.expires <= now; });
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
