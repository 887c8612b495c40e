#include "real_tunnel.hpp"

#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "command.hpp"
#include "wireguard_go.hpp"

namespace velk::demo {

namespace {

// A private file holding the stripped config, private key included, for as
// long as this lives: mkstemp makes it readable by its owner only.
class PrivateFile {
public:
    PrivateFile(const std::filesystem::path& folder, const std::string& text) {
        std::string pattern = (folder / "wg-XXXXXX").string();
        const int fd = mkstemp(pattern.data());
        if (fd < 0) return;
        path_ = pattern;
        written_ = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        close(fd);
    }
    PrivateFile(const PrivateFile&) = delete;
    PrivateFile& operator=(const PrivateFile&) = delete;
    ~PrivateFile() {
        if (!path_.empty()) std::filesystem::remove(path_);
    }

    bool written() const { return written_; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    bool written_ = false;
};

}  // namespace

std::expected<pid_t, std::string> bring_up_tunnel(const DemoNetwork& network, const DemoRoot& root,
                                                  const std::filesystem::path& config_path,
                                                  const std::string& address) {
    const CommandOutcome stripped = run_command({"wg-quick", "strip", config_path.string()});
    if (!stripped.succeeded()) return std::unexpected("wg-quick: " + stripped.reason());
    const PrivateFile peer_config(root.state(), stripped.output);
    if (!peer_config.written())
        return std::unexpected("Cannot write the stripped configuration to " +
                               root.state().string());

    const std::string name = network.client_namespace();
    const std::string interface = network.tunnel_interface();
    const auto daemon = start_wireguard_go(name, interface);
    if (!daemon) return daemon;
    const auto configured = run_steps({
        {inside(name, {"wg", "setconf", interface, peer_config.path().string()})},
        {{"ip", "-n", name, "address", "add", address, "dev", interface}},
        {{"ip", "-n", name, "link", "set", interface, "up"}},
        {{"ip", "-n", name, "route", "add", std::string(tunnel_network), "dev", interface}},
    });
    if (!configured) {
        take_down_tunnel(network, *daemon);
        return std::unexpected(configured.error());
    }
    return daemon;
}

void take_down_tunnel(const DemoNetwork& network, pid_t daemon) {
    stop_wireguard_go(daemon, network.tunnel_interface());
}

int show_tunnel_public_key(const DemoNetwork& network) {
    const CommandOutcome shown = run_command(inside(
        network.client_namespace(), {"wg", "show", network.tunnel_interface(), "public-key"}));
    std::cout << shown.output;
    std::cerr << shown.errors;
    return shown.status;
}

}  // namespace velk::demo
