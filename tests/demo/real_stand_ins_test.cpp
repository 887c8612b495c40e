// The WireGuard stand-in running real WireGuard refuses a tunnel it cannot
// bring up the way WireGuard for Windows does, and leaves nothing running.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "command.hpp"
#include "missing_tool.hpp"
#include "running_demo.hpp"
#include "scratch_folder.hpp"
#include "test_network.hpp"

namespace {

namespace fs = std::filesystem;
using velk::demo::CommandOutcome;
using velk::demo::run_command;
using velk::testing_support::RunningDemo;
using velk::testing_support::ScratchFolder;
using velk::testing_support::TestNetwork;

TEST(RealStandIns, RefuseATunnelThatCannotComeUpAndLeaveNothingRunning) {
    if (const auto missing = TestNetwork::missing_requirement()) VELK_MISSING_TOOL(*missing);
    const ScratchFolder scratch;
    const TestNetwork network(scratch.path());
    const RunningDemo demo(scratch / "demo", network.names());
    const fs::path wireguard = demo.root() / "programfiles/WireGuard/wireguard";
    const fs::path config = demo.root() / "programdata/velk.conf";

    const std::string private_key =
        "[Interface]\nPrivateKey = " + std::string("yAnz5TF+lXXJte14tji3zlMNq+hd2rYUIgJBgB3fBmk=") +
        "\n";
    const std::string good_peer =
        "\n[Peer]\nPublicKey = xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=\n"
        "Endpoint = 198.18.0.1:51820\nAllowedIPs = 0.0.0.0/0, ::/0\n";
    struct Case {
        const char* what;
        std::string text;
        std::string reason;  // what standard error says
    };
    const Case cases[] = {
        {"a peer key wg cannot take",
         private_key + "Address = 10.64.0.5/32\n\n[Peer]\nPublicKey = short\n"
                       "Endpoint = 198.18.0.1:51820\nAllowedIPs = 0.0.0.0/0\n",
         "wg: "},
        {"an address ip cannot take", private_key + "Address = 10.64.0.500/32\n" + good_peer,
         "ip: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(config) << c.text;
        const CommandOutcome installed = run_command({wireguard, "/installtunnelservice", config});
        EXPECT_EQ(installed.status, 1);
        EXPECT_TRUE(installed.errors.starts_with(c.reason)) << installed.errors;
        EXPECT_FALSE(fs::exists(demo.tunnel_record()));
        EXPECT_FALSE(network.in_client({"ip", "link", "show", network.names().tunnel_interface()})
                         .succeeded());
        EXPECT_EQ(run_command({"ip", "netns", "pids", network.names().client_namespace()}).output,
                  "")
            << "a process is left in the client's namespace";
    }
}

}  // namespace
