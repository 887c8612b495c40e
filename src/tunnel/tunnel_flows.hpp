#pragma once

#include <chrono>
#include <optional>

#include "account/profile.hpp"
#include "account/ticket_issued.hpp"
#include "net/https_request.hpp"
#include "platform/result.hpp"
#include "tunnel/active_tunnel.hpp"
#include "tunnel/tool_run.hpp"
#include "tunnel/tunnel_folder.hpp"

namespace velk {

// How long each request and each external program may take.
struct FlowLimits {
    std::chrono::milliseconds https = https_time_limit;
    std::chrono::milliseconds tool = tool_time_limit;
};

// Sets up the tunnel: a ticket, a fresh key registered at the exit, the tunnel
// file and the WireGuard service. A failure after the registration removes it
// again, and a failed installation also removes the service and the file.
// `read_security` tells what hardening left on the tunnel folder.
Result<ActiveTunnel> connect_tunnel(const Profile& profile, FlowLimits limits = {},
                                    FolderSecurityReader read_security = read_folder_security);

// Removes the service, the file and the exit registration. Only a failure to
// remove the service is reported; the rest is best effort. A tunnel without a
// ticket or config (one recognised at start) gets a fresh ticket from the
// profile's account and config.json.
Result<void> disconnect_tunnel(const ActiveTunnel& tunnel, const std::optional<Profile>& profile,
                               FlowLimits limits = {});

// The tunnel of this client that is already running, none when there is no
// tunnel. A tunnel file without a running tunnel is deleted.
Result<std::optional<ActiveTunnel>> check_tunnel_status(FlowLimits limits = {});

// Registers the running tunnel's key again under a fresh ticket; the tunnel
// itself is not touched. Fails when the exit answers with another address.
Result<TicketIssued> renew_tunnel(const ActiveTunnel& tunnel, const Profile& profile,
                                  FlowLimits limits = {});

}  // namespace velk
