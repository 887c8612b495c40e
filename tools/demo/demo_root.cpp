#include "demo_root.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace velk::demo {

namespace {

void write_file(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

std::string shell_quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A command that runs the demo program as the named stand-in, so wireguard,
// wg and icacls can live where the client looks for them while their state
// stays in this root.
void write_stand_in(const std::filesystem::path& path, const std::filesystem::path& program,
                    const DemoRoot& root, const std::string& tool) {
    write_file(path, "#!/bin/sh\nexec " + shell_quoted(program.string()) + " stand-in " + tool +
                         " " + shell_quoted(root.dir().string()) + " \"$@\"\n");
    using std::filesystem::perms;
    std::filesystem::permissions(path, perms::owner_all | perms::group_read | perms::group_exec |
                                           perms::others_read | perms::others_exec);
}

}  // namespace

void prepare_root(const DemoRoot& root, const std::filesystem::path& program,
                  const DemoAddresses& addresses, const std::optional<DemoNetwork>& network) {
    for (const auto& dir :
         {root.config_dir(), root.program_data(), root.wireguard_dir(), root.bin(), root.tunnels()})
        std::filesystem::create_directories(dir);

    write_stand_in(root.wireguard_dir() / "wireguard", program, root, "wireguard");
    write_stand_in(root.wireguard_dir() / "wg", program, root, "wg");
    write_stand_in(root.bin() / "icacls", program, root, "icacls");

    write_file(root.ca_file(), addresses.accounts_ca_pem);
    const nlohmann::ordered_json config = {{"api_url", addresses.api_url},
                                           {"api_cert", addresses.exit_ca_pem}};
    write_file(root.config_dir() / "config.json", config.dump(2) + "\n");
    std::filesystem::remove(root.network_record());
    if (network) write_file(root.network_record(), network->suffix);

    // An existing profile is the user's; the demo only seeds a first one.
    const auto profile = root.config_dir() / "account.json";
    if (!std::filesystem::exists(profile)) {
        const nlohmann::ordered_json account = {{"accounts_url", addresses.accounts_url},
                                                {"site_url", addresses.accounts_url}};
        write_file(profile, account.dump(2));
    }
}

std::optional<DemoNetwork> recorded_network(const DemoRoot& root) {
    std::ifstream file(root.network_record(), std::ios::binary);
    if (!file) return std::nullopt;
    return DemoNetwork::from_suffix(std::string{std::istreambuf_iterator<char>(file), {}});
}

}  // namespace velk::demo
