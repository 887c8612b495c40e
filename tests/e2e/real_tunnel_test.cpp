// The real velk program setting up real WireGuard: its own keys and config
// text carry traffic from the client's namespace to the exit, wireguard-go
// running as the demo's WireGuard, in network namespaces of the test's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "end_to_end.hpp"
#include "missing_tool.hpp"
#include "platform/utf8.hpp"
#include "test_certificate.hpp"
#include "test_https_server.hpp"
#include "test_network.hpp"
#include "window_looks.hpp"

namespace velk::e2e {
namespace {

using nlohmann::json;
using testing_support::TestNetwork;
namespace fs = std::filesystem;

std::string trimmed(const std::string& text) {
    return std::string(trim_white_space(text));
}

class RealTunnel : public EndToEnd {
protected:
    RealTunnel() : EndToEnd(WireGuard::Real) {}

    void SetUp() override {
        if (!network()) VELK_MISSING_TOOL(TestNetwork::missing_requirement().value_or(""));
    }

    std::string tunnel_interface() const { return network()->names().tunnel_interface(); }

    // An echo from the exit's own address inside the tunnel.
    bool reaches_exit() const {
        return network()
            ->in_client(
                {"ping", "-c", "3", "-i", "0.2", "-W", "3", std::string(demo::exit_tunnel_address)})
            .succeeded();
    }

    std::string running_key() const {
        return trimmed(
            network()->in_client({"wg", "show", tunnel_interface(), "public-key"}).output);
    }

    // "{key}\t{seconds}": 0 seconds until the first handshake.
    bool shook_hands() const {
        const std::string line = trimmed(
            network()->in_client({"wg", "show", tunnel_interface(), "latest-handshakes"}).output);
        const auto tab = line.find('\t');
        return tab != std::string::npos && line.substr(tab + 1) != "0";
    }

    bool tunnel_interface_exists() const {
        return network()->in_client({"ip", "link", "show", tunnel_interface()}).succeeded();
    }

    // The public keys of the peers the exit's interface lets in.
    std::string exit_peers() const {
        return trimmed(network()
                           ->in_exit({"wg", "show", network()->names().exit_interface(), "peers"})
                           .output);
    }
};

TEST_F(RealTunnel, CarriesTrafficKeepsItThroughRenewalAndLeavesNothingBehind) {
    ASSERT_TRUE(start_client());
    ASSERT_TRUE(home_is_idle());
    ASSERT_NO_FATAL_FAILURE(create_account_with_time());

    click(place::connection_switch);
    ASSERT_TRUE(home_is_connected());
    snapshot("connected");
    ASSERT_NO_FATAL_FAILURE(expect_tunnel_up());
    const std::string key = installed_key().value();
    EXPECT_EQ(running_key(), key);
    EXPECT_EQ(exit_peers(), key);
    EXPECT_TRUE(reaches_exit());
    EXPECT_TRUE(shook_hands());

    // A client started again finds its tunnel and renews the registration of
    // the same key, which goes on carrying traffic throughout.
    kill_client();
    const int registrations = file_changes("peers.json");
    ASSERT_TRUE(start_client());
    ASSERT_TRUE(home_is_connected());
    ASSERT_TRUE(wait_for("the renewed registration",
                         [&] { return file_changes("peers.json") > registrations; }));
    EXPECT_EQ(running_key(), key);
    EXPECT_EQ(exit_peers(), key);
    EXPECT_TRUE(reaches_exit());

    click(place::connection_switch);
    ASSERT_TRUE(home_is_idle());
    expect_tunnel_gone();
    EXPECT_FALSE(tunnel_interface_exists());
    EXPECT_EQ(exit_peers(), "");
    EXPECT_FALSE(reaches_exit());

    request_close();
    EXPECT_EQ(client_exit(), 0);
}

TEST_F(RealTunnel, RefusesBrokenExitAnswersBeforeWireGuardRuns) {
    struct Case {
        const char* what;
        std::string address;
        std::string server_public_key;
        std::string endpoint;
    };
    const std::string good_key = "xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=";
    // Port 99999 would pass through wg unnoticed, wrapped around to 34463.
    const Case cases[] = {
        {"a port beyond 65535", "10.64.0.5/32", good_key, "198.18.0.1:99999"},
        {"a key of 31 bytes", "10.64.0.5/32",
         "xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8A==", "198.18.0.1:51820"},
        {"a whole /24 instead of one address", "10.64.0.5/24", good_key, "198.18.0.1:51820"},
    };

    // An exit of the test's own, trusted through config.json, answering with
    // the current case.
    const testing_support::TestCertificate exit_ca =
        testing_support::TestCertificate::authority("broken exit CA");
    testing_support::TestHttpsServer exit(exit_ca.issue("127.0.0.1"));
    std::mutex mutex;
    const Case* current = nullptr;
    exit.server().Post("/v1/peers", [&](const httplib::Request&, httplib::Response& response) {
        std::lock_guard lock(mutex);
        response.set_content(json{{"address", current->address},
                                  {"dns", "10.64.0.1"},
                                  {"server_public_key", current->server_public_key},
                                  {"endpoint", current->endpoint}}
                                 .dump(),
                             "application/json");
    });
    exit.server().Delete("/v1/peers", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{}", "application/json");
    });
    exit.start();
    std::ofstream(root() / "appdata/VelkVPN/config.json")
        << json{{"api_url", exit.url()}, {"api_cert", exit_ca.pem()}}.dump();

    ASSERT_TRUE(start_client());
    ASSERT_TRUE(home_is_idle());
    ASSERT_NO_FATAL_FAILURE(create_account_with_time());
    size_t undone = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::lock_guard lock(mutex);
            current = &c;
        }
        click(place::connection_switch);
        // The client takes its registration back once it refuses the answer.
        ASSERT_TRUE(wait_for("the registration taken back", [&] {
            size_t deletes = 0;
            for (const auto& request : exit.requests()) deletes += request.method == "DELETE";
            return deletes > undone;
        }));
        ++undone;
        ASSERT_TRUE(
            wait_for("Home telling of the fault", [this] { return shows_home_fault(screen()); }));
        snapshot(std::string("refused-") + std::to_string(undone));
        EXPECT_FALSE(fs::exists(root() / "state/wireguard.log")) << "WireGuard was run";
        EXPECT_FALSE(tunnel_file_exists());
        EXPECT_FALSE(tunnel_interface_exists());
    }
    request_close();
    EXPECT_EQ(client_exit(), 0);
}

}  // namespace
}  // namespace velk::e2e
