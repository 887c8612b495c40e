#include "stand_ins.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include "keys.hpp"
#include "real_tunnel.hpp"
#include "timeline.hpp"

namespace velk::demo {

namespace {

constexpr std::string_view tunnel_name = "velk";

int refuse(const std::string& message) {
    std::cerr << message << '\n';
    return 1;
}

void log_call(const DemoRoot& root, const std::string& tool,
              const std::vector<std::string>& arguments) {
    // Replacing invalid UTF-8 keeps an odd argument from losing the whole line.
    std::ofstream(root.call_log(tool), std::ios::binary | std::ios::app)
        << nlohmann::json(arguments).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
        << '\n';
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The value of the first "key = value" line for `key`.
std::optional<std::string> config_value(const std::string& text, std::string_view key) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos && trimmed(std::string_view(line).substr(0, equals)) == key)
            return std::string(trimmed(std::string_view(line).substr(equals + 1)));
    }
    return std::nullopt;
}

// Tunnel names end up as file names in the state folder.
bool is_tunnel_name(std::string_view name) {
    return !name.empty() && name.size() <= 32 && name.front() != '.' &&
           std::ranges::all_of(name, [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-' || c == '.' || c == '=' || c == '+';
           });
}

std::optional<nlohmann::json> read_record(const DemoRoot& root, const std::string& name) {
    std::ifstream file(root.tunnel_record(name), std::ios::binary);
    auto record = nlohmann::json::parse(file, nullptr, false);
    if (!record.is_object()) return std::nullopt;
    return record;
}

// The daemon of a tunnel running for real, 0 when it only pretends.
pid_t daemon_of(const nlohmann::json& record) {
    const auto daemon = record.find("daemon");
    return daemon != record.end() && daemon->is_number_integer() ? daemon->get<pid_t>() : 0;
}

int install_tunnel(const DemoRoot& root, const std::filesystem::path& config_path) {
    const std::string name = config_path.stem().string();
    if (config_path.extension() != ".conf" || !is_tunnel_name(name))
        return refuse("The configuration file must be named {tunnel}.conf: " +
                      config_path.string());
    std::ifstream file(config_path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    if (!file) return refuse("Cannot read the configuration file " + config_path.string());
    const auto private_text = config_value(text, "PrivateKey");
    const auto private_key = private_text ? key_from_text(*private_text) : std::nullopt;
    if (!private_key) return refuse("The configuration has no valid PrivateKey.");
    nlohmann::ordered_json record = {{"public_key", key_text(public_key_of(*private_key))},
                                     {"config_path", config_path.string()}};
    std::ofstream out(root.tunnel_record(name), std::ios::binary | std::ios::noreplace);
    if (!out) return refuse("Tunnel " + name + " is already installed.");

    if (const auto network = recorded_network(root)) {
        // The namespace holds one tunnel interface, the one for velk.
        const auto daemon =
            name == tunnel_name
                ? bring_up_tunnel(*network, root, config_path,
                                  config_value(text, "Address").value_or(""))
                : std::unexpected("Only the tunnel " + std::string(tunnel_name) + " runs here.");
        if (!daemon) {
            out.close();
            std::filesystem::remove(root.tunnel_record(name));
            return refuse(daemon.error());
        }
        record["daemon"] = *daemon;
    }
    out << record.dump() << '\n';
    return 0;
}

int uninstall_tunnel(const DemoRoot& root, const std::string& name) {
    const auto record = is_tunnel_name(name) ? read_record(root, name) : std::nullopt;
    if (!record) return refuse("No tunnel service named " + name + " is installed.");
    const auto network = recorded_network(root);
    if (const pid_t daemon = daemon_of(*record); network && daemon > 0)
        take_down_tunnel(*network, daemon);
    std::filesystem::remove(root.tunnel_record(name));
    return 0;
}

int show_public_key(const DemoRoot& root, const std::string& name) {
    const std::string missing = "Unable to access interface " + name + ": No such device";
    if (const auto network = recorded_network(root))
        return name == tunnel_name ? show_tunnel_public_key(*network) : refuse(missing);
    const auto record = is_tunnel_name(name) ? read_record(root, name) : std::nullopt;
    if (!record || !record->contains("public_key") || !(*record)["public_key"].is_string())
        return refuse(missing);
    std::cout << (*record)["public_key"].get<std::string>() << '\n';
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
