#pragma once

#include <string>
#include <vector>

#include "demo_root.hpp"

namespace velk::demo {

// Plays `tool` ("wireguard", "wg" or "icacls") for one run, with its state
// in `root`, and returns the exit code. Every run is logged first.
//   wireguard /installtunnelservice {path}: records the tunnel named after the
//     file's base name with the public key of its PrivateKey.
//   wireguard /uninstalltunnelservice {name}: removes that record.
//   wg show {name} public-key: prints the recorded key; fails when none.
//   icacls {path} ...: succeeds when the path exists.
int run_stand_in(const std::string& tool, const DemoRoot& root,
                 const std::vector<std::string>& arguments);

}  // namespace velk::demo
