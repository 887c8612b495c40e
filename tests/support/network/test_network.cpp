/*
 * Builds the two-namespace network for real WireGuard tests and arranges its removal. The
 * constructor makes random names, then the janitor, then runs the ip steps; since janitor_ is
 * complete before any step, a throw still destroys it and so starts the cleanup. NetworkJanitor
 * spawns /bin/sh in its own session with a pipe as stdin and keeps only the write end, and the
 * script blocks on cat until that end closes. missing_requirement checks root, /dev/net/tun and
 * the tools on PATH.
 */
#include "test_network.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

// Handed to posix_spawn, so the shell inherits the test's environment, PATH included, to find ip.
extern char** environ;

namespace velk::testing_support {

namespace {

// $1, $2: the namespaces; $3, $4: the wireguard-go interfaces in them;
// $5: the test's folder of temporary files.
constexpr const char* janitor_script = R"(
cat >/dev/null
for name in "$1" "$2"; do
    pids=$(ip netns pids "$name" 2>/dev/null)
    [ -n "$pids" ] && kill -KILL $pids
    ip netns delete "$name" 2>/dev/null
done
rm -f "/run/wireguard/$3.sock" "/run/wireguard/$4.sock"
rm -rf -- "$5"
)";

bool in_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "";
    // The condition lets an empty last field through, so an unset or empty PATH still tests "/" +
    // program once; "a:b" tests "a/ip" and "b/ip", then start is 4 and the loop ends.
    for (size_t start = 0; start <= folders.size();) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

NetworkJanitor::NetworkJanitor(const demo::DemoNetwork& network,
                               const std::filesystem::path& files) {
    int ends[2];
    // O_CLOEXEC keeps both ends out of other children; the dup2 onto stdin makes a copy without
    // that flag, so only the shell holds the read end.
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Out of the test's session, so an interrupt of the test spares it.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    // "velk-network-janitor" becomes $0 of the script, so the names and folder arrive as $1 to $5.
    const std::vector<std::string> arguments{"/bin/sh",
                                             "-c",
                                             janitor_script,
                                             "velk-network-janitor",
                                             network.client_namespace(),
                                             network.exit_namespace(),
                                             network.tunnel_interface(),
                                             network.exit_interface(),
                                             files.string()};
    // The pointers borrow from arguments, which outlives the posix_spawn call.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&shell_, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the read end at once; when input_ closes, by the destructor or by the test
    // process dying, cat sees the end of its input.
    close(ends[0]);
    if (spawned != 0) {
        close(ends[1]);
        throw std::runtime_error("cannot start the network janitor");
    }
    input_ = ends[1];
}

NetworkJanitor::~NetworkJanitor() {
    close(input_);
    // Waits until the script has finished its cleanup, retrying when a signal interrupts the wait.
    while (waitpid(shell_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

std::optional<std::string> TestNetwork::missing_requirement() {
    // The checks run in order and the first that fails gives the reason.
    if (geteuid() != 0) return "Real WireGuard needs root, for network namespaces.";
    if (access("/dev/net/tun", R_OK | W_OK) != 0) return "Real WireGuard needs /dev/net/tun.";
    for (const char* program : {"ip", "wireguard-go", "wg", "wg-quick", "ping"})
        if (!in_path(program))
            return std::string("Real WireGuard needs ") + program + " (scripts/setup installs it).";
    return std::nullopt;
}

// names_ is declared before janitor_, so the names exist when the janitor takes them.
TestNetwork::TestNetwork(const std::filesystem::path& files)
    : names_(demo::DemoNetwork::random()), janitor_(names_, files) {
    using demo::inside;
    const std::string client = names_.client_namespace();
    const std::string exit = names_.exit_namespace();
    const auto made = demo::run_steps({
        {{"ip", "netns", "add", client}},
        {{"ip", "netns", "add", exit}},
        {{"ip", "link", "add", names_.client_veth(), "netns", client, "type", "veth", "peer",
          "name", names_.exit_veth(), "netns", exit}},
        {{"ip", "-n", client, "address", "add", std::string(demo::client_veth_address), "dev",
          names_.client_veth()}},
        {{"ip", "-n", exit, "address", "add", std::string(demo::exit_veth_address), "dev",
          names_.exit_veth()}},
        {{"ip", "-n", client, "link", "set", "lo", "up"}},
        {{"ip", "-n", exit, "link", "set", "lo", "up"}},
        {{"ip", "-n", client, "link", "set", names_.client_veth(), "up"}},
        {{"ip", "-n", exit, "link", "set", names_.exit_veth(), "up"}},
    });
    // On a failed step the exception carries the step's error; janitor_ is destroyed during
    // unwinding and removes whatever the steps had made.
    if (!made) throw std::runtime_error("Cannot make the test network: " + made.error());
}

demo::CommandOutcome TestNetwork::in_client(std::vector<std::string> command) const {
    // demo::inside wraps the command for the client namespace; in_exit does the same for the exit
    // namespace.
    return demo::run_command(demo::inside(names_.client_namespace(), std::move(command)));
}

demo::CommandOutcome TestNetwork::in_exit(std::vector<std::string> command) const {
    return demo::run_command(demo::inside(names_.exit_namespace(), std::move(command)));
}

}  // namespace velk::testing_support
