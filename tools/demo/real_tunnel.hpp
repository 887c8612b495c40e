#pragma once

#include <sys/types.h>

#include <expected>
#include <filesystem>
#include <string>

#include "demo_network.hpp"
#include "demo_root.hpp"

namespace velk::demo {

// The client's tunnel as real WireGuard in the client's namespace, set up as
// WireGuard for Windows would from the same file: its peer and key applied
// as wg-quick strips them, its Address on the interface, and a route to the
// exit's tunnel network only, so no other traffic of the namespace changes.
// The running daemon's PID, or why the tunnel could not come up, with
// nothing left running.
std::expected<pid_t, std::string> bring_up_tunnel(const DemoNetwork& network, const DemoRoot& root,
                                                  const std::filesystem::path& config_path,
                                                  const std::string& address);

void take_down_tunnel(const DemoNetwork& network, pid_t daemon);

// `wg show` of the tunnel's public key, its output and exit code passed on.
int show_tunnel_public_key(const DemoNetwork& network);

}  // namespace velk::demo
