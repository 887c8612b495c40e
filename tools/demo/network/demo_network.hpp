#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velk::demo {

// Where the demo runs real WireGuard: the client's tunnel in one network
// namespace, the exit in another, joined by a veth pair, and the host's own
// network untouched. Every name carries one suffix, so parallel runs never
// meet, not even in /run/wireguard, which namespaces do not separate.
struct DemoNetwork {
    std::string suffix;

    std::string client_namespace() const { return "velk-c-" + suffix; }
    std::string exit_namespace() const { return "velk-x-" + suffix; }
    std::string client_veth() const { return "vc-" + suffix; }
    std::string exit_veth() const { return "vx-" + suffix; }
    std::string tunnel_interface() const { return "velk-" + suffix; }  // the tunnel "velk"
    std::string exit_interface() const { return "velkx-" + suffix; }

    // A fresh random suffix.
    static DemoNetwork random();
    // The suffix as given on a command line: 1 to 8 lower-case letters and
    // digits, which keeps every interface name within the kernel's 15 bytes.
    static std::optional<DemoNetwork> from_suffix(std::string_view suffix);
};

// Addresses from the benchmarking range 198.18.0.0/15, which no real network
// uses, for the veth pair.
inline constexpr std::string_view client_veth_address = "198.18.0.2/30";
inline constexpr std::string_view exit_veth_address = "198.18.0.1/30";
inline constexpr std::string_view exit_endpoint = "198.18.0.1:51820";
inline constexpr std::string_view exit_listen_port = "51820";

// Inside the tunnel: the exit's own address, the same with the network its
// peers' addresses come from, and that network.
inline constexpr std::string_view exit_tunnel_address = "10.64.0.1";
inline constexpr std::string_view exit_interface_address = "10.64.0.1/16";
inline constexpr std::string_view tunnel_network = "10.64.0.0/16";

// `command` run inside the network namespace `name`.
std::vector<std::string> inside(const std::string& name, std::vector<std::string> command);

// The program a command runs, also when inside() moved it into a namespace.
std::string program_of(const std::vector<std::string>& command);

}  // namespace velk::demo
