#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "account/profile.hpp"
#include "fake_account_service.hpp"
#include "fake_tool.hpp"
#include "scratch_folder.hpp"
#include "system_trusted_ca.hpp"
#include "test_https_server.hpp"
#include "tunnel/active_tunnel.hpp"
#include "tunnel/exit_config.hpp"
#include "tunnel/tunnel_flows.hpp"

namespace velk::testing_support {

// The exit: keys registered under tickets, removed again by DELETE.
class FakeExit {
public:
    explicit FakeExit(const TestCertificate& leaf);
    std::string url() const { return server_.url(); }
    // From now on registrations are answered with this status and body;
    // only a 2xx answer registers the key.
    void answer_registration(int status, std::string body);
    // Public key → the ticket it is registered under.
    std::map<std::string, std::string> registrations() const;
    std::vector<std::string> conversation() const { return server_.conversation(); }

private:
    TestHttpsServer server_;
    mutable std::mutex mutex_;
    int status_ = 200;
    std::string answer_;
    std::map<std::string, std::string> registrations_;
};

// A whole machine for the tunnel flows in a scratch folder: config.json naming
// the exit and its CA, ProgramData for the tunnel file, the WireGuard
// stand-ins under ProgramFiles, icacls in PATH, and both services on loopback.
class FlowWorld {
public:
    FlowWorld();

    Profile profile() const;  // with an account
    Profile profile_without_account() const;
    Config config() const;  // what config.json holds at first
    void write_config(const Config& exit_config) const;

    SystemTrustedCa trusted;
    ScratchFolder scratch;
    const TestCertificate exit_ca = TestCertificate::authority("exit CA");
    FakeAccountService accounts{trusted.authority().issue("127.0.0.1")};
    FakeExit exit{exit_ca.issue("127.0.0.1")};
    const std::filesystem::path config_file = scratch / "appdata" / "VelkVPN" / "config.json";
    const std::filesystem::path tunnel_folder = scratch / "data" / "VelkVPN";
    const std::filesystem::path tunnel_file = tunnel_folder / "velk.conf";
    FakeTool icacls{scratch / "bin" / "icacls"};
    FakeTool wireguard{scratch / "programs" / "WireGuard" / "wireguard"};
    FakeTool wg{scratch / "programs" / "WireGuard" / "wg"};  // answers: no tunnel runs
    FlowLimits limits;
};

// The exit's usual answer to a registration.
inline const std::string peer_answer =
    R"({"address":"10.64.0.5/32","dns":"10.64.0.1",)"
    R"("server_public_key":"xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=",)"
    R"("endpoint":"203.0.113.7:51820"})";

// The tunnel the exit's usual answer makes for `public_key`; without config
// and ticket, as one recognised at start.
ActiveTunnel tunnel_with(const std::string& public_key, std::optional<Config> config = {},
                         std::optional<TicketIssued> ticket = {});

// The public key of the private key in a tunnel file's text.
std::string public_key_of(const std::string& tunnel_text);

}  // namespace velk::testing_support
