#include "stand_ins.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>

#include "real_tunnel.hpp"
#include "timeline.hpp"
#include "tunnel_records.hpp"

namespace velk::demo {

namespace {

constexpr std::string_view tunnel_name = "velk";

int refuse(const std::string& message) {
    std::cerr << message << '\n';
    return 1;
}

// The daemon of a tunnel running for real, 0 when it only pretends.
pid_t daemon_of(const nlohmann::json& record) {
    const auto daemon = record.find("daemon");
    return daemon != record.end() && daemon->is_number_integer() ? daemon->get<pid_t>() : 0;
}

int install_tunnel(const DemoRoot& root, const std::filesystem::path& config_path) {
    auto tunnel = read_tunnel_file(config_path);
    if (!tunnel) return refuse(tunnel.error());
    const std::string& name = tunnel->name;
    std::ofstream out(root.tunnel_record(name), std::ios::binary | std::ios::noreplace);
    if (!out) return refuse("Tunnel " + name + " is already installed.");

    if (const auto network = recorded_network(root)) {
        // The namespace holds one tunnel interface, the one for velk.
        const auto daemon =
            name == tunnel_name
                ? bring_up_tunnel(*network, root, config_path,
                                  config_value(tunnel->text, "Address").value_or(""))
                : std::unexpected("Only the tunnel " + std::string(tunnel_name) + " runs here.");
        if (!daemon) {
            out.close();
            std::filesystem::remove(root.tunnel_record(name));
            return refuse(daemon.error());
        }
        tunnel->record["daemon"] = *daemon;
    }
    out << tunnel->record.dump() << '\n';
    return 0;
}

int uninstall_tunnel(const DemoRoot& root, const std::string& name) {
    const auto record = read_record(root, name);
    if (!record) return refuse("No tunnel service named " + name + " is installed.");
    const auto network = recorded_network(root);
    if (const pid_t daemon = daemon_of(*record); network && daemon > 0)
        take_down_tunnel(*network, daemon);
    std::filesystem::remove(root.tunnel_record(name));
    return 0;
}

int show_public_key(const DemoRoot& root, const std::string& name) {
    if (const auto network = recorded_network(root))
        return name == tunnel_name
                   ? show_tunnel_public_key(*network)
                   : refuse("Unable to access interface " + name + ": No such device");
    const auto key = recorded_public_key(root, name);
    if (!key) return refuse(key.error());
    std::cout << *key << '\n';
    return 0;
}

int wireguard(const DemoRoot& root, const std::vector<std::string>& arguments) {
    if (arguments.size() == 2 && arguments[0] == "/installtunnelservice")
        return install_tunnel(root, arguments[1]);
    if (arguments.size() == 2 && arguments[0] == "/uninstalltunnelservice")
        return uninstall_tunnel(root, arguments[1]);
    return refuse("Usage: wireguard /installtunnelservice {path} | /uninstalltunnelservice {name}");
}

int wg(const DemoRoot& root, const std::vector<std::string>& arguments) {
    if (arguments.size() == 3 && arguments[0] == "show" && arguments[2] == "public-key")
        return show_public_key(root, arguments[1]);
    return refuse("Usage: wg show {interface} public-key");
}

int icacls(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return refuse("Usage: icacls {path} {options}");
    std::error_code error;
    if (!std::filesystem::exists(arguments[0], error))
        return refuse(arguments[0] + ": The system cannot find the file specified.");
    return 0;
}

int play(const std::string& tool, const DemoRoot& root, const std::vector<std::string>& arguments) {
    if (tool == "wireguard") return wireguard(root, arguments);
    if (tool == "wg") return wg(root, arguments);
    if (tool == "icacls") return icacls(arguments);
    return refuse("Unknown stand-in " + tool);
}

}  // namespace

int run_stand_in(const std::string& tool, const DemoRoot& root,
                 const std::vector<std::string>& arguments) {
    log_call(root, tool, arguments);
    record_moment(root.timeline(), Moment::Begin, tool);
    const int status = play(tool, root, arguments);
    record_moment(root.timeline(), Moment::End, tool);
    return status;
}

void uninstall_all_tunnels(const DemoRoot& root) {
    // Named first: removing records while iterating their folder may skip some.
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root.tunnels(), error))
        names.push_back(entry.path().stem().string());
    for (const std::string& name : names) uninstall_tunnel(root, name);
}

}  // namespace velk::demo
