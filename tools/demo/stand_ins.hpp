#pragma once

#include <string>
#include <vector>

#include "demo_root.hpp"

namespace velk::demo {

// Plays `tool` ("wireguard", "wg" or "icacls") for one run, with its state
// in `root`, and returns the exit code. Every run is logged first. A failure
// is a non-zero exit code with the reason on standard error.
//   wireguard /installtunnelservice {path}: records the tunnel named after the
//     file's base name with the public key of its PrivateKey; with a network
//     recorded in `root`, also brings the tunnel up for real.
//   wireguard /uninstalltunnelservice {name}: takes it down and removes that
//     record.
//   wg show {name} public-key: prints the key of the running tunnel, or the
//     recorded one when it only pretends; fails when none.
//   icacls {path} ...: succeeds when the path exists.
int run_stand_in(const std::string& tool, const DemoRoot& root,
                 const std::vector<std::string>& arguments);

// Takes down every tunnel the stand-ins installed, as a shutdown of the
// machine would.
void uninstall_all_tunnels(const DemoRoot& root);

}  // namespace velk::demo
