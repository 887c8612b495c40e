#pragma once

#include <sys/types.h>

#include <expected>
#include <string>

namespace velk::demo {

// Starts a wireguard-go daemon for a new `interface` inside the network
// namespace `name`. The daemon forks away once the interface and its control
// socket exist; its PID, or what wireguard-go said when it failed.
std::expected<pid_t, std::string> start_wireguard_go(const std::string& name,
                                                     const std::string& interface);

// Ends that daemon by its PID, which takes its interface with it. A PID that
// no longer runs wireguard-go for `interface` is left alone.
void stop_wireguard_go(pid_t pid, const std::string& interface);

}  // namespace velk::demo
