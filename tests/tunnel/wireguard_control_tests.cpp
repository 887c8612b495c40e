/*
 * Tests the functions that drive the WireGuard program and the wg tool found in a WireGuard folder
 * under ProgramFiles. The fixture points ProgramFiles at a scratch folder. install places a
 * recording program there under the given name, so each test can set its exit code, output and
 * delay and check the arguments it received. Failures come back as messages, and a program that
 * outlasts the time limit is stopped.
 */
#include "tunnel/wireguard_control.hpp"

#include <gtest/gtest.h>

#include "failure_of.hpp"
#include "fake_tool.hpp"
#include "scoped_environment.hpp"
#include "scratch_folder.hpp"
#include "test_limits.hpp"

namespace velk {
namespace {

using Calls = std::vector<std::vector<std::string>>;
using testing_support::limit_to_finish;
using testing_support::limit_to_stop;
using testing_support::stall;

const std::string key = "HIgo9xNzJMWLKASShiTqIybxZ0U3wGLiUeJ1PKf8ykw=";

class WireGuardControl : public ::testing::Test {
protected:
    WireGuardControl() { environment.set("ProgramFiles", scratch.path().string()); }

    // Puts the program at WireGuard/<name> in the scratch folder, which is where wireguard_dir
    // resolves while ProgramFiles points there.
    testing_support::FakeTool install(const char* name) const {
        return testing_support::FakeTool(scratch / "WireGuard" / name);
    }

    testing_support::ScratchFolder scratch;
    testing_support::ScopedEnvironment environment;
};

TEST_F(WireGuardControl, FindsItsFolderFromProgramFiles) {
    EXPECT_EQ(wireguard_dir(), scratch / "WireGuard");
    environment.unset("ProgramFiles");
    EXPECT_EQ(wireguard_dir(), std::filesystem::path("/opt/WireGuard"));
}

TEST_F(WireGuardControl, InstallsAndRemovesTheServiceByItsCommandLines) {
    const testing_support::FakeTool wireguard = install("wireguard");
    // Installing passes the config path through unchanged, and uninstalling names the tunnel velk.
    EXPECT_TRUE(install_tunnel_service("/data/VelkVPN/velk.conf", limit_to_finish));
    EXPECT_TRUE(uninstall_tunnel_service(limit_to_finish));
    EXPECT_EQ(wireguard.calls(), (Calls{{"/installtunnelservice", "/data/VelkVPN/velk.conf"},
                                        {"/uninstalltunnelservice", "velk"}}));
}

TEST_F(WireGuardControl, ReportsWhyTheWireGuardProgramFailed) {
    // Runs before install, so the WireGuard folder holds no program yet.
    EXPECT_EQ(testing_support::failure_of(uninstall_tunnel_service(limit_to_finish)),
              "WireGuard for Windows is not installed");
    const testing_support::FakeTool wireguard = install("wireguard");
    // The trailing CR LF is trimmed from the standard error before it follows "Tunnel failed: ".
    wireguard.behave({.exit_code = 1, .standard_error = "Tunnel already installed\r\n"});
    EXPECT_EQ(testing_support::failure_of(install_tunnel_service("velk.conf", limit_to_finish)),
              "Tunnel failed: Tunnel already installed");
    // With the delay set to stall, the shorter limit_to_stop ends the wait and the process is
    // stopped.
    wireguard.behave({.delay = stall});
    EXPECT_EQ(testing_support::failure_of(
                  run_wireguard({"/uninstalltunnelservice", "velk"}, limit_to_stop)),
              "The command did not finish in time and was stopped.");
}

TEST_F(WireGuardControl, QueriesTheRunningKey) {
    using Key = Result<std::optional<std::string>>;
    // A missing wg is reported as no running key, not as a failure.
    EXPECT_EQ(query_running_key(limit_to_finish), Key(std::nullopt)) << "wg is missing";

    const testing_support::FakeTool wg = install("wg");
    // The trailing CR LF is trimmed from the reported key.
    wg.behave({.standard_output = key + "\r\n"});
    EXPECT_EQ(query_running_key(limit_to_finish), Key(key));
    EXPECT_EQ(wg.calls(), (Calls{{"show", "velk", "public-key"}}));

    // A non-zero exit gives nullopt even though a key was printed, so output counts only from a
    // successful run.
    wg.behave({.exit_code = 1, .standard_output = key, .standard_error = "No such device"});
    EXPECT_EQ(query_running_key(limit_to_finish), Key(std::nullopt));

    wg.behave({.delay = stall});
    EXPECT_EQ(testing_support::failure_of(query_running_key(limit_to_stop)),
              "Could not ask WireGuard about the tunnel: it did not finish in time and was "
              "stopped");

    // Removing execute permission makes starting wg fail, and the exec error text is passed
    // through.
    std::filesystem::permissions(wg.program(), std::filesystem::perms::owner_read);
    EXPECT_EQ(testing_support::failure_of(query_running_key(limit_to_finish)),
              "Could not ask WireGuard about the tunnel: execvp: Permission denied");
}

}  // namespace
}  // namespace velk
