#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "demo_network.hpp"

namespace velk::demo {

// Where things lie in a demo root: the folders the client is pointed at
// through APPDATA, ProgramData, ProgramFiles, PATH and SSL_CERT_FILE, and the
// demo's own state, which the stand-ins share with the tests that read it.
class DemoRoot {
public:
    explicit DemoRoot(std::filesystem::path dir) : dir_(std::move(dir)) {}

    std::filesystem::path appdata() const { return dir_ / "appdata"; }
    std::filesystem::path config_dir() const { return appdata() / "VelkVPN"; }
    std::filesystem::path program_data() const { return dir_ / "programdata"; }
    std::filesystem::path program_files() const { return dir_ / "programfiles"; }
    std::filesystem::path wireguard_dir() const { return program_files() / "WireGuard"; }
    std::filesystem::path bin() const { return dir_ / "bin"; }
    std::filesystem::path ca_file() const { return dir_ / "ca.pem"; }

    std::filesystem::path state() const { return dir_ / "state"; }
    // One file per installed tunnel, named after it, holding its public key.
    std::filesystem::path tunnels() const { return state() / "tunnels"; }
    std::filesystem::path tunnel_record(std::string_view name) const {
        return tunnels() / (std::string(name) + ".json");
    }
    // Each run of a stand-in appends its arguments as one JSON array line.
    std::filesystem::path call_log(std::string_view tool) const {
        return state() / (std::string(tool) + ".log");
    }
    // The access rules the icacls stand-in under Wine was asked to set, by folder: Wine keeps
    // none itself.
    std::filesystem::path folder_rules() const { return state() / "folder-rules.json"; }
    // While this file exists, the Windows stand-in holds each tunnel installation before it
    // records it, as a service that is slow to start would.
    std::filesystem::path installation_hold() const { return state() / "hold-installation"; }
    // When each request to the services and each stand-in run began and ended.
    std::filesystem::path timeline() const { return state() / "timeline.log"; }
    // The exit's peers as a JSON array of {public_key, address}.
    std::filesystem::path peers_snapshot() const { return state() / "peers.json"; }
    // The suffix of the network real WireGuard runs in; absent when the
    // stand-ins only pretend.
    std::filesystem::path network_record() const { return state() / "network"; }

    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

struct DemoAddresses {
    std::string accounts_url;
    std::string api_url;
    std::string accounts_ca_pem;  // trusted through SSL_CERT_FILE
    std::string exit_ca_pem;      // the config's api_cert, the exit's only anchor
};

// Creates the folders, the stand-in commands (scripts that run `program`),
// ca.pem and config.json, and account.json when there is none yet; records
// `network` for the stand-ins when there is one.
void prepare_root(const DemoRoot& root, const std::filesystem::path& program,
                  const DemoAddresses& addresses, const std::optional<DemoNetwork>& network);

// The network recorded in the root, if any.
std::optional<DemoNetwork> recorded_network(const DemoRoot& root);

}  // namespace velk::demo
