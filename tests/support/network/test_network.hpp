#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "command.hpp"
#include "demo_network.hpp"

namespace velk::testing_support {

// Removes everything of a network when the test ends, however it ends: a
// shell in a session of its own waits for its input to close, which happens
// when the owner is destroyed or the test process dies, and then ends every
// process left in the namespaces by PID, deletes the namespaces, which takes
// the veth pair along, removes their wireguard-go control sockets and then
// `files`, the test's folder of temporary files.
class NetworkJanitor {
public:
    NetworkJanitor(const demo::DemoNetwork& network, const std::filesystem::path& files);
    NetworkJanitor(const NetworkJanitor&) = delete;
    NetworkJanitor& operator=(const NetworkJanitor&) = delete;
    ~NetworkJanitor();

private:
    pid_t shell_ = -1;
    int input_ = -1;
};

// The two namespaces of a demo running real WireGuard, made for one test
// under fresh random names and joined by a veth pair; the host's own
// interfaces and routes are never touched.
class TestNetwork {
public:
    // Why this host cannot run real WireGuard, or nothing when it can.
    static std::optional<std::string> missing_requirement();

    // Throws std::runtime_error with the reason when the network cannot be
    // made; whatever was made by then is removed again. `files`, the test's
    // folder of temporary files, goes with the network.
    explicit TestNetwork(const std::filesystem::path& files);

    const demo::DemoNetwork& names() const { return names_; }
    demo::CommandOutcome in_client(std::vector<std::string> command) const;
    demo::CommandOutcome in_exit(std::vector<std::string> command) const;

private:
    demo::DemoNetwork names_;
    NetworkJanitor janitor_;
};

}  // namespace velk::testing_support
