/*
 * Tests the connect and disconnect flows end to end in a FlowWorld. It holds the config, profile,
 * tunnel folder and file, and recording fakes named accounts, exit, icacls and wireguard. Each
 * test calls connect_tunnel, check_tunnel_status or disconnect_tunnel, then compares the
 * conversations and command lines the fakes recorded. This checks which steps ran and in what
 * order, not only the result. The failure tests also check that whatever a failed step left behind
 * has been undone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "failure_of.hpp"
#include "flow_world.hpp"
#include "platform/file_io.hpp"
#include "test_limits.hpp"
#include "tunnel/tunnel_config.hpp"
#include "tunnel/tunnel_flows.hpp"

namespace velk {
namespace {

namespace fs = std::filesystem;
using testing_support::failure_of;
using testing_support::FlowWorld;
using Lines = std::vector<std::string>;
using Calls = std::vector<std::vector<std::string>>;

// A recorded request line is the method, the path, the Authorization value in brackets, then the
// body. Asking for a ticket sends an empty body.
const std::string ticket_request = "POST /v1/tickets [Account 12345678901234567890] ";

std::string peer_request(const char* method, const std::string& ticket, const std::string& key) {
    return std::string(method) + " /v1/peers [Ticket " + ticket + "] {\"public_key\":\"" + key +
           "\"}";
}

// The two icacls runs that harden the tunnel folder, in order: first set its owner, then drop
// inherited entries and grant full control, inherited by files and folders, to the two SIDs only.
Calls hardening(const fs::path& folder) {
    return {{folder.string(), "/setowner", "*S-1-5-32-544"},
            {folder.string(), "/inheritance:r", "/grant:r", "*S-1-5-18:(OI)(CI)F",
             "*S-1-5-32-544:(OI)(CI)F"}};
}

TEST(ConnectFlow, ConnectsThenIsRecognisedThenDisconnects) {
    FlowWorld world;
    const Result<ActiveTunnel> connected = connect_tunnel(world.profile(), world.limits);
    ASSERT_EQ(failure_of(connected), "(no failure)");
    const ActiveTunnel& tunnel = *connected;
    const std::string key = tunnel.public_key;
    // 44 characters is the base64 length of a 32-byte key.
    EXPECT_EQ(key.size(), 44u);
    EXPECT_EQ(tunnel.address, "10.64.0.5/32");
    EXPECT_EQ(tunnel.endpoint, "203.0.113.7:51820");
    EXPECT_EQ(tunnel.config, world.config());
    EXPECT_EQ(tunnel.ticket, (TicketIssued{"t-1", 1'700'000'001}));

    const std::string text = read_whole_file(world.tunnel_file).value_or("");
    // The file must hold the public key of the pair the tunnel reports, not that of another key.
    EXPECT_EQ(testing_support::public_key_of(text), key) << "the file holds another key";
    EXPECT_EQ(read_config_value(text, "Endpoint"), "203.0.113.7:51820");
    EXPECT_EQ(world.accounts.conversation(), Lines{ticket_request});
    EXPECT_EQ(world.exit.conversation(), Lines{peer_request("POST", "t-1", key)});
    EXPECT_EQ(world.icacls.calls(), hardening(world.tunnel_folder));
    EXPECT_EQ(world.wireguard.calls(),
              (Calls{{"/installtunnelservice", world.tunnel_file.string()}}));

    // A later start finds the same tunnel running.
    world.wg.behave({.standard_output = key + "\n"});
    // With wg set to print the key, check_tunnel_status must report the same tunnel that
    // tunnel_with(key) describes.
    EXPECT_EQ(check_tunnel_status(world.limits),
              (Result<std::optional<ActiveTunnel>>(testing_support::tunnel_with(key))));

    // Disconnecting deletes the file, uninstalls the service named velk, and deletes the
    // registration with the ticket stored in the tunnel, so no second ticket is requested.
    EXPECT_TRUE(disconnect_tunnel(tunnel, world.profile(), world.limits));
    EXPECT_FALSE(fs::exists(world.tunnel_file));
    EXPECT_EQ(world.wireguard.calls(), (Calls{{"/installtunnelservice", world.tunnel_file.string()},
                                              {"/uninstalltunnelservice", "velk"}}));
    EXPECT_EQ(world.accounts.conversation(), Lines{ticket_request}) << "its own ticket is reused";
    EXPECT_EQ(world.exit.conversation(),
              (Lines{peer_request("POST", "t-1", key), peer_request("DELETE", "t-1", key)}));
    EXPECT_TRUE(world.exit.registrations().empty());
}

TEST(ConnectFlow, RefusesBeforeAskingForATicket) {
    struct Case {
        const char* name;
        std::function<void(FlowWorld&)> arrange;
        bool with_account;
        std::function<std::string(const FlowWorld&)> expected;
    };
    // The config is checked before the account: with both missing, the config message is the one
    // returned. A leftover tunnel file is found before any request is made.
    const Case cases[] = {
        {"no config.json, no account", [](FlowWorld& w) { fs::remove(w.config_file); }, false,
         [](const FlowWorld& w) {
             return "No config at " + w.config_file.string() +
                    ". Copy the one Ansible wrote there.";
         }},
        {"no account", [](FlowWorld&) {}, false,
         [](const FlowWorld&) {
             return std::string("No account. Create one or enter your account number first.");
         }},
        {"a tunnel file is left over",
         [](FlowWorld& w) {
             fs::create_directories(w.tunnel_folder);
             ASSERT_TRUE(write_file_flushed(w.tunnel_file, "left over"));
         },
         true,
         [](const FlowWorld& w) {
             return w.tunnel_file.string() + " already exists: a tunnel is still up.";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowWorld world;
        c.arrange(world);
        const Profile profile = c.with_account ? world.profile() : world.profile_without_account();
        EXPECT_EQ(failure_of(connect_tunnel(profile, world.limits)), c.expected(world));
        EXPECT_TRUE(world.accounts.conversation().empty());
        EXPECT_TRUE(world.exit.conversation().empty());
        EXPECT_TRUE(world.icacls.calls().empty());
        EXPECT_TRUE(world.wireguard.calls().empty());
        // A leftover file must survive the refusal with its content unchanged.
        if (fs::exists(world.tunnel_file)) {
            EXPECT_EQ(read_whole_file(world.tunnel_file).value_or(""), "left over");
        }
    }
}

// Whatever step fails, nothing stays behind but the tunnel folder: no
// registration at the exit, no tunnel file and no installed service.
TEST(ConnectFlow, LeavesNothingBehindWhenAStepFails) {
    // An endpoint with a line break would add a line to the tunnel config, so it must be refused
    // before anything is written.
    const std::string bad_endpoint =
        R"({"address":"10.64.0.5/32","dns":"10.64.0.1",)"
        R"("server_public_key":"xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=",)"
        R"("endpoint":"203.0.113.7:51820\nPostUp = calc.exe"})";
    struct Case {
        const char* name;
        std::function<void(FlowWorld&)> arrange;
        std::string expected;
        bool registered;  // the exit saw a successful registration, so a DELETE must follow
        std::size_t wireguard_runs;  // 2: an install and the uninstall after it
    };
    // The cases follow the flow's order of steps: ticket, registration, endpoint check, folder
    // hardening, finding the program, installing. From the endpoint check on, the exit holds a
    // registration that must then be deleted. An install that fails or is stopped is still
    // followed by an uninstall, which makes two runs.
    const Case cases[] = {
        {.name = "ticket refused",
         .arrange =
             [](FlowWorld& w) {
                 w.accounts.refuse_tickets(403, R"({"error":"Account blocked."})");
             },
         .expected = "The account service refused (403 Forbidden): Account blocked.",
         .registered = false,
         .wireguard_runs = 0},
        {.name = "registration refused",
         .arrange = [](FlowWorld& w) { w.exit.answer_registration(401, R"({"error":"expired"})"); },
         .expected = "The exit did not accept the ticket. It may have expired.",
         .registered = false,
         .wireguard_runs = 0},
        {.name = "invalid endpoint",
         .arrange =
             [&bad_endpoint](FlowWorld& w) { w.exit.answer_registration(200, bad_endpoint); },
         .expected = "The exit sent an invalid endpoint; refusing to write the tunnel config.",
         .registered = true,
         .wireguard_runs = 0},
        {.name = "folder cannot be hardened",
         .arrange =
             [](FlowWorld& w) {
                 w.icacls.behave({.exit_code = 5, .standard_error = "Access is denied.\r\n"});
             },
         .expected = "Tunnel failed: Access is denied.",
         .registered = true,
         .wireguard_runs = 0},
        {.name = "WireGuard not installed",
         .arrange = [](FlowWorld& w) { fs::remove(w.wireguard.program()); },
         .expected = "WireGuard for Windows is not installed",
         .registered = true,
         .wireguard_runs = 0},
        {.name = "installation refused",
         .arrange =
             [](FlowWorld& w) {
                 w.wireguard.behave(
                     {.exit_code = 1, .standard_error = "Tunnel already installed\n"});
             },
         .expected = "Tunnel failed: Tunnel already installed",
         .registered = true,
         .wireguard_runs = 2},
        {.name = "installation hangs",
         .arrange =
             [](FlowWorld& w) {
                 // The stall keeps the install running until the shared tool limit stops it.
                 w.wireguard.behave({.delay = testing_support::stall});
                 // The folder's two icacls runs must still finish under it.
                 w.limits.tool = testing_support::shared_limit_to_stop;
             },
         .expected = "The command did not finish in time and was stopped.",
         .registered = true,
         .wireguard_runs = 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowWorld world;
        c.arrange(world);
        EXPECT_EQ(failure_of(connect_tunnel(world.profile(), world.limits)), c.expected);

        // An empty registrations() means every successful registration was deleted again.
        EXPECT_TRUE(world.exit.registrations().empty());
        // symlink_status also counts a link left in the file's place, even if the link is broken.
        EXPECT_FALSE(fs::exists(fs::symlink_status(world.tunnel_file)));
        const Calls runs = world.wireguard.calls();
        ASSERT_EQ(runs.size(), c.wireguard_runs);
        if (!runs.empty()) {
            EXPECT_EQ(runs.front(), (std::vector<std::string>{"/installtunnelservice",
                                                              world.tunnel_file.string()}));
            EXPECT_EQ(runs.back(), (std::vector<std::string>{"/uninstalltunnelservice", "velk"}));
        }

        const Lines exit_lines = world.exit.conversation();
        if (c.registered) {
            // The DELETE names the same ticket and key as the registration.
            ASSERT_EQ(exit_lines.size(), 2u);
            // Dropping the first four characters, "POST", leaves " /v1/peers [Ticket t-1] {...}",
            // so the DELETE must carry the same ticket and key.
            EXPECT_EQ(exit_lines[1], "DELETE" + exit_lines[0].substr(4));
        } else {
            // With no successful registration only POSTs may appear: a refused registration is
            // never followed by a DELETE.
            for (const std::string& line : exit_lines)
                EXPECT_TRUE(line.starts_with("POST")) << line;
        }
    }
}

// Someone made the folder before the first connection and granted themselves
// access; hardening keeps such an entry, so the key is never written there.
TEST(ConnectFlow, RefusesATunnelFolderOtherUsersCanReach) {
    FlowWorld world;
    // The injected reader returns the hardened security plus an entry that grants S-1-1-0 full
    // control, inherited by files and folders.
    const FolderSecurityReader open_to_everyone = [](const fs::path&) -> Result<FolderSecurity> {
        FolderSecurity security = hardened_folder_security();
        security.entries.push_back(
            {"S-1-1-0", AccessKind::Allow, full_control, inherited_by_files_and_folders});
        return security;
    };
    EXPECT_EQ(failure_of(connect_tunnel(world.profile(), world.limits, open_to_everyone)),
              "The tunnel folder " + world.tunnel_folder.string() +
                  " can be reached by other users; delete it and connect again.");
    // Hardening runs and then the check fails: nothing is written into the folder, no install
    // runs, and the registration is deleted.
    EXPECT_EQ(world.icacls.calls(), hardening(world.tunnel_folder));
    EXPECT_TRUE(fs::is_empty(world.tunnel_folder));
    EXPECT_TRUE(world.wireguard.calls().empty());
    const Lines exit_lines = world.exit.conversation();
    ASSERT_EQ(exit_lines.size(), 2u);
    EXPECT_EQ(exit_lines[1], "DELETE" + exit_lines[0].substr(4));
    EXPECT_TRUE(world.exit.registrations().empty());
}

// The ticket is a bearer credential and the exit's answer decides whom the
// tunnel trusts, so a plain-http exit is never called.
TEST(ConnectFlow, RefusesAnExitOverPlainHttp) {
    FlowWorld world;
    const std::string plain_url = "http" + world.exit.url().substr(std::size("https") - 1);
    world.write_config({plain_url + "/", world.exit_ca.pem()});

    EXPECT_EQ(failure_of(connect_tunnel(world.profile(), world.limits)),
              "Could not reach the exit: builder error for url (" + plain_url + "/v1/peers)");
    // The ticket is still requested first; the refusal comes when the exit URL is checked, so the
    // exit receives nothing.
    EXPECT_EQ(world.accounts.conversation(), Lines{ticket_request});
    EXPECT_TRUE(world.exit.conversation().empty());
    EXPECT_FALSE(fs::exists(fs::symlink_status(world.tunnel_file)));
    EXPECT_TRUE(world.wireguard.calls().empty());
}

}  // namespace
}  // namespace velk
