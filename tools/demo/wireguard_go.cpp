#include "wireguard_go.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "command.hpp"
#include "demo_network.hpp"

namespace velk::demo {

namespace {

constexpr int stop_limit_ms = 5'000;

std::string command_line_of(const std::string& interface) {
    return std::string("wireguard-go") + '\0' + interface + '\0';
}

bool runs_daemon_for(pid_t pid, const std::string& interface) {
    // A process that ends while it is read fails the read, which libstdc++ throws: it is
    // not the daemon then.
    try {
        std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
        const std::string command_line{std::istreambuf_iterator<char>(file), {}};
        return command_line == command_line_of(interface);
    } catch (const std::ios_base::failure&) {
        return false;
    }
}

// The daemon is not our child, so it is found by its command line, which
// names the interface and so only this daemon.
std::optional<pid_t> find_daemon(const std::string& interface) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto pid = static_cast<pid_t>(std::stol(name));
        if (runs_daemon_for(pid, interface)) return pid;
    }
    return std::nullopt;
}

// Straight to the kernel: glibc's <sys/pidfd.h> lacks C linkage for C++.
int open_pidfd(pid_t pid) {
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

void send_signal(int pidfd, int signal) {
    syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0);
}

// Waits, without polling, until the process ends or the limit passes.
bool ended_within(int pidfd, int limit_ms) {
    pollfd ended{pidfd, POLLIN, 0};
    return poll(&ended, 1, limit_ms) == 1;
}

}  // namespace

std::expected<pid_t, std::string> start_wireguard_go(const std::string& name,
                                                     const std::string& interface) {
    const CommandOutcome started = run_command(inside(name, {"wireguard-go", interface}));
    if (!started.succeeded()) return std::unexpected("wireguard-go: " + started.reason());
    const std::optional<pid_t> pid = find_daemon(interface);
    if (!pid) return std::unexpected("wireguard-go for " + interface + " ended at once");
    return *pid;
}

void stop_wireguard_go(pid_t pid, const std::string& interface) {
    const int pidfd = open_pidfd(pid);
    if (pidfd < 0) return;
    // Checked after the pidfd pins the process, so a reused PID is never hit.
    if (runs_daemon_for(pid, interface)) {
        send_signal(pidfd, SIGTERM);
        if (!ended_within(pidfd, stop_limit_ms)) {
            send_signal(pidfd, SIGKILL);
            ended_within(pidfd, stop_limit_ms);
        }
    }
    close(pidfd);
}

}  // namespace velk::demo
