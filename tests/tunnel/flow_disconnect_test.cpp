/*
 * Checks disconnect_tunnel across several setups. Each case arranges a fresh FlowWorld, writes a
 * tunnel file, and runs the flow with or without an account profile. It then compares the failure
 * text with the calls made to the wireguard tool, the account service and the exit. Every case
 * expects one uninstall call and the tunnel file gone, whatever the outcome. Among these cases,
 * only the wireguard failure becomes a reported failure. A second test passes no profile at all
 * and expects success with neither service contacted.
 */
#include <gtest/gtest.h>

#include <functional>

#include "failure_of.hpp"
#include "flow_world.hpp"
#include "loopback_listener.hpp"
#include "platform/file_io.hpp"
#include "test_limits.hpp"
#include "tunnel/tunnel_flows.hpp"

namespace velk {
namespace {

namespace fs = std::filesystem;
using testing_support::failure_of;
using testing_support::FlowWorld;
using testing_support::tunnel_with;
using Lines = std::vector<std::string>;
using Calls = std::vector<std::vector<std::string>>;

const std::string key = "HIgo9xNzJMWLKASShiTqIybxZ0U3wGLiUeJ1PKf8ykw=";
// The exit's expected record of a removal: the key sent in a DELETE under ticket t-1, whether the
// tunnel already carries that ticket or one is requested first.
const std::string delete_request = "DELETE /v1/peers [Ticket t-1] {\"public_key\":\"" + key + "\"}";

// The service's removal decides the outcome; the file and the registration go
// on a best-effort basis.
TEST(DisconnectFlow, ReportsOnlyTheServiceRemoval) {
    // Its port serves as an unreachable exit in the first case; that case's tunnel lambda captures
    // it by reference, so it must live for the whole loop.
    const testing_support::LoopbackListener silent;  // accepts no TLS handshake
    struct Case {
        const char* name;
        std::function<void(FlowWorld&)> arrange;
        std::function<ActiveTunnel(const FlowWorld&)> tunnel;
        bool with_account;
        std::string expected;
        Lines account_lines{};
        Lines exit_lines{};
    };
    // An account-authorised ticket request with an empty body, made when a tunnel recognised at
    // start has no ticket of its own to remove the key with.
    const std::string ticket_request = "POST /v1/tickets [Account 12345678901234567890] ";
    const Case cases[] = {
        {.name = "exit unreachable",
         .arrange = [](FlowWorld& w) { w.limits.https = testing_support::limit_to_stop; },
         .tunnel =
             [&](const FlowWorld& w) {
                 // The config names the silent listener's port, so the DELETE never reaches the
                 // world's exit and its conversation stays empty, yet the outcome is still no
                 // failure.
                 return tunnel_with(
                     key,
                     Config{"https://127.0.0.1:" + std::to_string(silent.port()), w.exit_ca.pem()},
                     TicketIssued{"t-1", 1});
             },
         .with_account = true,
         .expected = "(no failure)"},
        {.name = "service removal fails",
         .arrange =
             [](FlowWorld& w) {
                 // wireguard exits 1 with this text, which the flow reports as "Tunnel failed: "
                 // plus the text, while the exit DELETE is still sent.
                 w.wireguard.behave({.exit_code = 1, .standard_error = "Tunnel is not installed"});
             },
         .tunnel =
             [&](const FlowWorld& w) {
                 return tunnel_with(key, w.config(), TicketIssued{"t-1", 1});
             },
         .with_account = true,
         .expected = "Tunnel failed: Tunnel is not installed",
         .exit_lines = {delete_request}},
        {.name = "recognised at start",
         .arrange = [](FlowWorld&) {},
         .tunnel = [&](const FlowWorld&) { return tunnel_with(key); },
         .with_account = true,
         .expected = "(no failure)",
         .account_lines = {ticket_request},
         .exit_lines = {delete_request}},
        {.name = "recognised at start, no config.json",
         .arrange = [](FlowWorld& w) { fs::remove(w.config_file); },
         .tunnel = [&](const FlowWorld&) { return tunnel_with(key); },
         .with_account = true,
         .expected = "(no failure)",
         .account_lines = {ticket_request}},
        {.name = "recognised at start, no account",
         .arrange = [](FlowWorld&) {},
         .tunnel = [&](const FlowWorld&) { return tunnel_with(key); },
         .with_account = false,
         .expected = "(no failure)"},
    };
    // A new FlowWorld per case, so tool calls and both conversations start empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowWorld world;
        c.arrange(world);
        fs::create_directories(world.tunnel_folder);
        // Written in every case, so the file's removal can be checked even when the service
        // removal fails.
        ASSERT_TRUE(write_file_flushed(world.tunnel_file, "[Interface]\n"));

        const std::optional<Profile> profile =
            c.with_account ? world.profile() : world.profile_without_account();
        // failure_of turns a success into "(no failure)", so a successful outcome compares as
        // text.
        EXPECT_EQ(failure_of(disconnect_tunnel(c.tunnel(world), profile, world.limits)),
                  c.expected);
        // Exactly one uninstall call with the tunnel name, in every case, including the failing
        // one.
        EXPECT_EQ(world.wireguard.calls(), (Calls{{"/uninstalltunnelservice", "velk"}}));
        EXPECT_FALSE(fs::exists(world.tunnel_file));
        EXPECT_EQ(world.accounts.conversation(), c.account_lines);
        EXPECT_EQ(world.exit.conversation(), c.exit_lines);
    }
}

TEST(DisconnectFlow, WithoutAProfileRemovesOnlyTheServiceAndFile) {
    FlowWorld world;
    fs::create_directories(world.tunnel_folder);
    ASSERT_TRUE(write_file_flushed(world.tunnel_file, "[Interface]\n"));
    // With no profile there is no account to fetch a ticket with, and the expectations below show
    // no exit traffic either.
    EXPECT_TRUE(disconnect_tunnel(tunnel_with(key), std::nullopt, world.limits));
    EXPECT_EQ(world.wireguard.calls(), (Calls{{"/uninstalltunnelservice", "velk"}}));
    EXPECT_FALSE(fs::exists(world.tunnel_file));
    EXPECT_TRUE(world.accounts.conversation().empty());
    EXPECT_TRUE(world.exit.conversation().empty());
}

}  // namespace
}  // namespace velk
