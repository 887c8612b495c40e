/*
 * Checks check_tunnel_status against what wg reports and whether a tunnel file exists. The tunnel
 * file is rendered from a newly generated key pair. When wg answers with that key's public key,
 * the tunnel counts as ours; another generated key counts as foreign. In each case the status is
 * either a failure text or an empty optional, and the wireguard tool is never run. The file is
 * removed when nothing runs, and kept for a foreign tunnel or a wg that timed out.
 */
#include <gtest/gtest.h>

#include "failure_of.hpp"
#include "flow_world.hpp"
#include "platform/file_io.hpp"
#include "test_limits.hpp"
#include "tunnel/key_pair.hpp"
#include "tunnel/tunnel_config.hpp"
#include "tunnel/tunnel_flows.hpp"

namespace velk {
namespace {

namespace fs = std::filesystem;
using testing_support::failure_of;
using testing_support::FakeBehaviour;
using testing_support::FlowWorld;

// What the status check finds is decided by the running key and the file; a
// failed check, and a foreign tunnel, leave the file where it is.
TEST(StatusFlow, DeletesOnlyAFileWithoutATunnel) {
    // Two independent keys: the file holds ours, so wg reporting foreign's public key shows a
    // tunnel this app did not write.
    const KeyPair ours = generate_key_pair();
    const KeyPair foreign = generate_key_pair();
    const std::string file_text =
        render_tunnel_config(ours.private_key,
                             {"10.64.0.5/32", "10.64.0.1",
                              "xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=", "203.0.113.7:51820"})
            .value();
    // wg's answer when no interface exists, which the status treats as not connected.
    const FakeBehaviour nothing_runs{.exit_code = 1, .standard_error = "No such device"};
    const std::string cannot_manage =
        "A velk tunnel is running that this app cannot manage. Disconnect it from WireGuard's own "
        "app, then restart.";
    struct Case {
        const char* name;
        FakeBehaviour wg;
        bool file;
        std::string expected;  // "(no failure)": not connected
        bool file_kept;
        // Only the hanging case lowers this to limit_to_stop, so that case ends quickly while the
        // others have room to finish.
        std::chrono::milliseconds tool_limit = testing_support::limit_to_finish;
    };
    // The CRLF and LF endings on wg's output show the key is matched after trailing line breaks
    // are dropped.
    const Case cases[] = {
        {.name = "nothing",
         .wg = nothing_runs,
         .file = false,
         .expected = "(no failure)",
         .file_kept = false},
        {.name = "a tunnel runs without its file",
         .wg = {.standard_output = ours.public_key + "\r\n"},
         .file = false,
         .expected = cannot_manage,
         .file_kept = false},
        {.name = "another key runs",
         .wg = {.standard_output = foreign.public_key + "\n"},
         .file = true,
         .expected = cannot_manage,
         .file_kept = true},
        {.name = "a file without a tunnel",
         .wg = nothing_runs,
         .file = true,
         .expected = "(no failure)",
         .file_kept = false},
        {.name = "wg hangs",
         .wg = {.delay = testing_support::stall},
         .file = true,
         .expected = "Could not ask WireGuard about the tunnel: it did not finish in time and was "
                     "stopped",
         .file_kept = true,
         .tool_limit = testing_support::limit_to_stop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowWorld world;
        // Set before the check so wg's run is bounded by this case's limit.
        world.limits.tool = c.tool_limit;
        world.wg.behave(c.wg);
        if (c.file) {
            fs::create_directories(world.tunnel_folder);
            ASSERT_TRUE(write_file_flushed(world.tunnel_file, file_text));
        }
        const auto status = check_tunnel_status(world.limits);
        EXPECT_EQ(failure_of(status), c.expected);
        // When the check succeeds, the only answer in these cases is "not connected".
        if (status) {
            EXPECT_EQ(*status, std::nullopt);
        }
        EXPECT_EQ(fs::exists(world.tunnel_file), c.file_kept);
        // Status only asks wg; it never runs the wireguard service tool.
        EXPECT_TRUE(world.wireguard.calls().empty());
    }
}

}  // namespace
}  // namespace velk
