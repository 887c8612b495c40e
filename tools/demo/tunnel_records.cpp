#include "tunnel_records.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "keys.hpp"

namespace velk::demo {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Tunnel names end up as file names in the state folder.
bool is_tunnel_name(std::string_view name) {
    return !name.empty() && name.size() <= 32 && name.front() != '.' &&
           std::ranges::all_of(name, [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-' || c == '.' || c == '=' || c == '+';
           });
}

}  // namespace

std::optional<std::string> config_value(const std::string& text, std::string_view key) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos && trimmed(std::string_view(line).substr(0, equals)) == key)
            return std::string(trimmed(std::string_view(line).substr(equals + 1)));
    }
    return std::nullopt;
}

void log_call(const DemoRoot& root, const std::string& tool,
              const std::vector<std::string>& arguments) {
    // Replacing invalid UTF-8 keeps an odd argument from losing the whole line.
    std::ofstream(root.call_log(tool), std::ios::binary | std::ios::app)
        << nlohmann::json(arguments).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
        << '\n';
}

std::expected<TunnelFile, std::string> read_tunnel_file(const std::filesystem::path& config_path) {
    const std::string name = config_path.stem().string();
    if (config_path.extension() != ".conf" || !is_tunnel_name(name))
        return std::unexpected("The configuration file must be named {tunnel}.conf: " +
                               config_path.string());
    std::ifstream file(config_path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(file), {}};
    if (!file) return std::unexpected("Cannot read the configuration file " + config_path.string());
    const auto private_text = config_value(text, "PrivateKey");
    const auto private_key = private_text ? key_from_text(*private_text) : std::nullopt;
    if (!private_key) return std::unexpected("The configuration has no valid PrivateKey.");
    nlohmann::ordered_json record = {{"public_key", key_text(public_key_of(*private_key))},
                                     {"config_path", config_path.string()}};
    return TunnelFile{name, std::move(text), std::move(record)};
}

std::optional<nlohmann::json> read_record(const DemoRoot& root, const std::string& name) {
    if (!is_tunnel_name(name)) return std::nullopt;
    std::ifstream file(root.tunnel_record(name), std::ios::binary);
    auto record = nlohmann::json::parse(file, nullptr, false);
    if (!record.is_object()) return std::nullopt;
    return record;
}

std::expected<std::string, std::string> recorded_public_key(const DemoRoot& root,
                                                            const std::string& name) {
    const auto record = read_record(root, name);
    if (!record || !record->contains("public_key") || !(*record)["public_key"].is_string())
        return std::unexpected("Unable to access interface " + name + ": No such device");
    return (*record)["public_key"].get<std::string>();
}

}  // namespace velk::demo
