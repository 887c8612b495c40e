/*
 * Checks renew_tunnel. With an account profile, it asks the account service for a ticket, naming
 * the tunnel's own ticket for renewal when it has one. It then registers the unchanged public key
 * at the exit under the ticket it gets back. Each case compares the Result with one built from the
 * world, and compares both services' conversations. It also asserts that wireguard, wg and icacls
 * were never run. The failures covered are: a missing config.json for a tunnel recognised at
 * start, no account, an exit answering another address, and a 409 from the exit.
 */
#include <gtest/gtest.h>

#include <functional>

#include "failure_of.hpp"
#include "flow_world.hpp"
#include "tunnel/tunnel_flows.hpp"

namespace velk {
namespace {

namespace fs = std::filesystem;
using testing_support::failure_of;
using testing_support::FlowWorld;
using testing_support::tunnel_with;
using Lines = std::vector<std::string>;

const std::string key = "HIgo9xNzJMWLKASShiTqIybxZ0U3wGLiUeJ1PKf8ykw=";
// Authorization part of each account-service line; a renewal appends its JSON body after it, a
// plain ticket request appends nothing.
const std::string account_auth = " [Account 12345678901234567890] ";
// The exit registration expected whenever the exit is reached: the same key under t-1, the ticket
// the account service hands out here.
const std::string registration = "POST /v1/peers [Ticket t-1] {\"public_key\":\"" + key + "\"}";

// The same key is registered under a fresh ticket; WireGuard and the tunnel
// file are never touched, whatever the outcome.
TEST(RenewFlow, RegistersTheSameKeyUnderAFreshTicket) {
    // A tunnel connected in this session carries its config and ticket t-0, so the first case
    // succeeds with config.json removed and sends a renew request naming t-0.
    const auto connected = [&](const FlowWorld& w) {
        return tunnel_with(key, w.config(), TicketIssued{"t-0", 5});
    };
    // Recognised at start: no config and no ticket, so renewal must read config.json and make a
    // plain ticket request.
    const auto recognised = [&](const FlowWorld&) { return tunnel_with(key); };
    const auto no_config_json = [](FlowWorld& w) { fs::remove(w.config_file); };
    // The ticket the flow returns on success in these cases, equal to what it then registers
    // under.
    const Result<TicketIssued> renewed = TicketIssued{"t-1", 1'700'000'001};
    struct Case {
        const char* name;
        std::function<void(FlowWorld&)> arrange;
        std::function<ActiveTunnel(const FlowWorld&)> tunnel;
        bool with_account;
        // A function of the world because one failure message names the scratch config path, which
        // is only known per world.
        std::function<Result<TicketIssued>(const FlowWorld&)> expected;
        Lines account_lines{};
        Lines exit_lines{};
    };
    const Case cases[] = {
        {.name = "connected here: its own config, its ticket renewed",
         .arrange = no_config_json,
         .tunnel = connected,
         .with_account = true,
         .expected = [&](const FlowWorld&) { return renewed; },
         .account_lines = {"POST /v1/tickets" + account_auth + R"({"renew":"t-0"})"},
         .exit_lines = {registration}},
        {.name = "recognised at start: config.json, nothing to renew",
         .arrange = [](FlowWorld&) {},
         .tunnel = recognised,
         .with_account = true,
         .expected = [&](const FlowWorld&) { return renewed; },
         .account_lines = {"POST /v1/tickets" + account_auth},
         .exit_lines = {registration}},
        {.name = "recognised at start without config.json",
         .arrange = no_config_json,
         .tunnel = recognised,
         .with_account = true,
         .expected = [](const FlowWorld& w) -> Result<TicketIssued> {
             // This case's conversations stay empty, so the missing file is found before any
             // request is sent.
             return failure("No config at " + w.config_file.string() +
                            ". Copy the one Ansible wrote there.");
         }},
        {.name = "no account",
         .arrange = [](FlowWorld&) {},
         .tunnel = connected,
         .with_account = false,
         .expected = [](const FlowWorld&) -> Result<TicketIssued> {
             // Also found before any request: no account line and no exit line is recorded.
             return failure("No account. Create one or enter your account number first.");
         }},
        {.name = "the exit answers another address",
         .arrange =
             [](FlowWorld& w) {
                 std::string answer = testing_support::peer_answer;
                 // Swaps the 9-character address in the usual answer; the exit still answers 200
                 // and records the key, but the flow reports the differing address as a lost
                 // tunnel, after the ticket was already renewed.
                 answer.replace(answer.find("10.64.0.5"), 9, "10.64.0.9");
                 w.exit.answer_registration(200, answer);
             },
         .tunnel = connected,
         .with_account = true,
         .expected = [](const FlowWorld&) -> Result<TicketIssued> {
             return failure("The exit no longer knows this tunnel. Disconnect and connect again.");
         },
         .account_lines = {"POST /v1/tickets" + account_auth + R"({"renew":"t-0"})"},
         .exit_lines = {registration}},
        {.name = "another ticket holds the key",
         .arrange = [](FlowWorld& w) { w.exit.answer_registration(409, R"({"error":"taken"})"); },
         .tunnel = connected,
         .with_account = true,
         .expected = [](const FlowWorld&) -> Result<TicketIssued> {
             return failure("Another ticket owns this tunnel at the exit.");
         },
         .account_lines = {"POST /v1/tickets" + account_auth + R"({"renew":"t-0"})"},
         .exit_lines = {registration}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowWorld world;
        c.arrange(world);
        const Profile profile = c.with_account ? world.profile() : world.profile_without_account();
        EXPECT_EQ(renew_tunnel(c.tunnel(world), profile, world.limits), c.expected(world));
        EXPECT_EQ(world.accounts.conversation(), c.account_lines);
        EXPECT_EQ(world.exit.conversation(), c.exit_lines);
        // Renewal leaves the WireGuard programs and file permissions alone in every case, failures
        // included.
        EXPECT_TRUE(world.wireguard.calls().empty());
        EXPECT_TRUE(world.wg.calls().empty());
        EXPECT_TRUE(world.icacls.calls().empty());
    }
}

}  // namespace
}  // namespace velk
