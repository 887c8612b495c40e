#pragma once

#include <nlohmann/json.hpp>

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "demo_root.hpp"

namespace velk::demo {

// What the WireGuard stand-ins of both platforms keep in a demo root: a log
// of their calls and one record per installed tunnel. The tests read both.

// The value of the first "key = value" line for `key`.
std::optional<std::string> config_value(const std::string& text, std::string_view key);

// Appends the arguments as one JSON array line to the tool's call log.
void log_call(const DemoRoot& root, const std::string& tool,
              const std::vector<std::string>& arguments);

// A tunnel read from its configuration file as WireGuard would install it:
// its name (the file's base name) and its config text, or why it is refused.
struct TunnelFile {
    std::string name;
    std::string text;
    nlohmann::ordered_json record;  // public_key and config_path
};
std::expected<TunnelFile, std::string> read_tunnel_file(const std::filesystem::path& config_path);

// The record of an installed tunnel, none for a name that is not a tunnel's.
std::optional<nlohmann::json> read_record(const DemoRoot& root, const std::string& name);

// The recorded public key of a tunnel, or the text `wg` prints when there is none.
std::expected<std::string, std::string> recorded_public_key(const DemoRoot& root,
                                                            const std::string& name);

}  // namespace velk::demo
