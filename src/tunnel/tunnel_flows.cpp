/*
 * Carries out the client's four tunnel operations: connect, disconnect, status check and renewal.
 * Each combines account tickets, exit registration, the tunnel file and the WireGuard service.
 * connect_tunnel orders its steps so that every later failure undoes the earlier ones.
 * disconnect_tunnel tears everything down without stopping on errors. check_tunnel_status rebuilds
 * an ActiveTunnel from the running service and the file, and renew_tunnel registers the same key
 * again. A tunnel found at start carries no config or ticket; config_for and ticket_for supply
 * them so it can still be removed at the exit.
 */
#include "tunnel/tunnel_flows.hpp"

#include <filesystem>
#include <string>
#include <utility>

#include "account/account_service.hpp"
#include "tunnel/exit_client.hpp"
#include "tunnel/exit_config_file.hpp"
#include "tunnel/key_pair.hpp"
#include "tunnel/tunnel_config.hpp"
#include "tunnel/tunnel_folder.hpp"
#include "tunnel/tunnel_recognition.hpp"
#include "tunnel/wireguard_control.hpp"

namespace velk {
namespace {

constexpr const char* no_account = "No account. Create one or enter your account number first.";

// The config the tunnel was made with, else config.json as it is now.
Result<Config> config_for(const ActiveTunnel& tunnel) {
    // Preferring the stored config keeps removal aimed at the exit that holds the key, even after
    // config.json has changed.
    if (tunnel.config) return *tunnel.config;
    return load_exit_config();
}

// The ticket the tunnel was made with, else a fresh one for the profile's
// account; none when neither is at hand.
std::optional<std::string> ticket_for(const ActiveTunnel& tunnel,
                                      const std::optional<Profile>& profile,
                                      std::chrono::milliseconds limit) {
    if (tunnel.ticket) return tunnel.ticket->ticket;
    if (!profile || !profile->account) return std::nullopt;
    Result<TicketIssued> issued =
        request_ticket(profile->accounts_url, *profile->account, std::nullopt, limit);
    // A failed ticket request becomes none, and disconnect then skips removing the peer without
    // reporting it.
    if (!issued) return std::nullopt;
    return std::move(issued->ticket);
}

}  // namespace

Result<ActiveTunnel> connect_tunnel(const Profile& profile, FlowLimits limits,
                                    FolderSecurityReader read_security) {
    // The config and the free file are checked before any ticket request. A broken config or a
    // tunnel still up therefore fails without contacting the accounts service.
    Result<Config> config = load_exit_config();
    if (!config) return failure(std::move(config.error()));
    const std::filesystem::path path = tunnel_config_path();
    if (Result<void> free = check_tunnel_file_absent(path); !free) return failure(free.error());
    if (!profile.account) return failure(no_account);
    Result<TicketIssued> ticket =
        request_ticket(profile.accounts_url, *profile.account, std::nullopt, limits.https);
    if (!ticket) return failure(std::move(ticket.error()));

    // The raw private-key bytes are already wiped; the text lives on until
    // this function returns, then only in the tunnel file.
    const KeyPair keys = generate_key_pair();
    auto peer = register_peer(*config, ticket->ticket, keys.public_key, limits.https);
    if (!peer) return failure(peer.error().message());

    // From here on a failure must not leave the key registered at the exit.
    const auto undo_and_fail = [&](std::string text) {
        static_cast<void>(remove_peer(*config, ticket->ticket, keys.public_key, limits.https));
        return failure(std::move(text));
    };
    Result<std::string> text = render_tunnel_config(keys.private_key, *peer);
    if (!text) return undo_and_fail(std::move(text.error()));
    if (Result<void> written = write_tunnel_file(path, *text, limits.tool, read_security);
        !written) {
        return undo_and_fail(std::move(written.error()));
    }
    // Undoing runs in reverse order of setup: service first, then file, then the exit
    // registration.
    if (Result<void> installed = install_tunnel_service(path, limits.tool); !installed) {
        // A run that timed out may have installed the service after all.
        static_cast<void>(uninstall_tunnel_service(limits.tool));
        discard_tunnel_file(path);
        return undo_and_fail(std::move(installed.error()));
    }
    // The tunnel keeps the config and ticket, so disconnect and renew later reach the same exit
    // with the same ticket.
    return ActiveTunnel{.public_key = keys.public_key,
                        .address = std::move(peer->address),
                        .endpoint = std::move(peer->endpoint),
                        .config = std::move(*config),
                        .ticket = std::move(*ticket)};
}

Result<void> disconnect_tunnel(const ActiveTunnel& tunnel, const std::optional<Profile>& profile,
                               FlowLimits limits) {
    // The uninstall result is kept for the end. The file and the registration are removed whatever
    // it says.
    const Result<void> uninstalled = uninstall_tunnel_service(limits.tool);
    remove_tunnel_file_unless_link(tunnel_config_path());
    const std::optional<std::string> ticket = ticket_for(tunnel, profile, limits.https);
    const Result<Config> config = config_for(tunnel);
    // If either the ticket or the config is missing, the key stays registered at the exit, and
    // nothing reports it.
    if (ticket && config) {
        static_cast<void>(remove_peer(*config, *ticket, tunnel.public_key, limits.https));
    }
    return uninstalled;
}

Result<std::optional<ActiveTunnel>> check_tunnel_status(FlowLimits limits) {
    // Both the running key and the file text are needed before recognising the tunnel, and an
    // error from either stops the check.
    Result<std::optional<std::string>> running_key = query_running_key(limits.tool);
    if (!running_key) return failure(std::move(running_key.error()));
    const std::filesystem::path path = tunnel_config_path();
    Result<std::optional<std::string>> text = read_tunnel_file(path, limits.tool);
    if (!text) return failure(std::move(text.error()));

    Result<TunnelRecognition> recognised = recognise_tunnel(*running_key, *text);
    if (!recognised) return failure(std::move(recognised.error()));
    // This tunnel has no config or ticket; config_for and ticket_for fill them in when they are
    // needed later.
    if (auto* managed = std::get_if<Managed>(&*recognised)) {
        return ActiveTunnel{.public_key = std::move(managed->public_key),
                            .address = std::move(managed->address),
                            .endpoint = std::move(managed->endpoint)};
    }
    // A stale file is deleted, and the result is still "no tunnel". Every other recognition also
    // gives none.
    if (std::holds_alternative<StaleFile>(*recognised)) {
        if (Result<void> removed = remove_stale_tunnel_file(path); !removed) {
            return failure(std::move(removed.error()));
        }
    }
    return std::nullopt;
}

Result<TicketIssued> renew_tunnel(const ActiveTunnel& tunnel, const Profile& profile,
                                  FlowLimits limits) {
    if (!profile.account) return failure(no_account);
    Result<Config> config = config_for(tunnel);
    if (!config) return failure(std::move(config.error()));
    std::optional<std::string> renew;
    // The current ticket, when there is one, is passed on as the ticket to renew.
    if (tunnel.ticket) renew = tunnel.ticket->ticket;
    Result<TicketIssued> ticket =
        request_ticket(profile.accounts_url, *profile.account, renew, limits.https);
    if (!ticket) return failure(std::move(ticket.error()));

    auto peer = register_peer(*config, ticket->ticket, tunnel.public_key, limits.https);
    if (!peer) return failure(peer.error().message());
    if (peer->address != tunnel.address) {
        return failure("The exit no longer knows this tunnel. Disconnect and connect again.");
    }
    return std::move(*ticket);
}

}  // namespace velk
