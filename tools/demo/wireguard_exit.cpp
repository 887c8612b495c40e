#include "wireguard_exit.hpp"

#include <stdexcept>

#include "command.hpp"
#include "keys.hpp"
#include "wireguard_go.hpp"

namespace velk::demo {

WireGuardExitTunnel::WireGuardExitTunnel(DemoNetwork network) : network_(std::move(network)) {
    const auto daemon = start_wireguard_go(network_.exit_namespace(), network_.exit_interface());
    if (!daemon) throw std::runtime_error(daemon.error());
    daemon_ = *daemon;
    const Key private_key = random_key();
    public_key_ = key_text(public_key_of(private_key));
    if (auto configured = configure(key_text(private_key)); !configured) {
        stop_wireguard_go(daemon_, network_.exit_interface());
        throw std::runtime_error(configured.error());
    }
}

WireGuardExitTunnel::~WireGuardExitTunnel() {
    stop_wireguard_go(daemon_, network_.exit_interface());
}

std::expected<void, std::string> WireGuardExitTunnel::configure(
    const std::string& private_key) const {
    const std::string name = network_.exit_namespace();
    const std::string interface = network_.exit_interface();
    return run_steps({
        // The key goes in through standard input, never onto a command line.
        {inside(name, {"wg", "set", interface, "private-key", "/dev/stdin", "listen-port",
                       std::string(exit_listen_port)}),
         private_key + "\n"},
        {{"ip", "-n", name, "address", "add", std::string(exit_interface_address), "dev",
          interface}},
        {{"ip", "-n", name, "link", "set", interface, "up"}},
    });
}

std::expected<void, std::string> WireGuardExitTunnel::admit(const std::string& public_key,
                                                            const std::string& address) {
    return run_steps(
        {{inside(network_.exit_namespace(), {"wg", "set", network_.exit_interface(), "peer",
                                             public_key, "allowed-ips", address})}});
}

void WireGuardExitTunnel::drop(const std::string& public_key) {
    // A peer the interface no longer has is already gone.
    (void)run_steps({{inside(network_.exit_namespace(), {"wg", "set", network_.exit_interface(),
                                                         "peer", public_key, "remove"})}});
}

}  // namespace velk::demo
