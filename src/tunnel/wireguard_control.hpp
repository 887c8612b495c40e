#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.hpp"

namespace velk {

// The machine's program folder joined with "WireGuard". Its programs are
// always started by full path, never looked up in PATH.
std::filesystem::path wireguard_dir();

// Runs the WireGuard program; fails as run_tool does, with
// "WireGuard for Windows is not installed" when it cannot be started.
Result<void> run_wireguard(const std::vector<std::string>& arguments,
                           std::chrono::milliseconds limit);

// Installs and starts the tunnel service named after the file's base name.
Result<void> install_tunnel_service(const std::filesystem::path& config_path,
                                    std::chrono::milliseconds limit);

// Stops and removes the tunnel service.
Result<void> uninstall_tunnel_service(std::chrono::milliseconds limit);

// The running tunnel's public key, trimmed; none when no such tunnel runs or
// WireGuard is not installed. Other failures read
// "Could not ask WireGuard about the tunnel: {error}".
Result<std::optional<std::string>> query_running_key(std::chrono::milliseconds limit);

}  // namespace velk
