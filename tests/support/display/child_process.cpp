#include "child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace velk::testing_support {

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// The time left until `deadline`, as poll takes it.
int milliseconds_until(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<long long>(0, left.count()));
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command,
                           const std::filesystem::path& error_file, bool capture_output) {
    int output_pipe[2] = {-1, -1};
    if (capture_output && pipe2(output_pipe, O_CLOEXEC) != 0) fail("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (capture_output) posix_spawn_file_actions_adddup2(&actions, output_pipe[1], STDOUT_FILENO);
    if (!error_file.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_file.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const auto& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (capture_output) {
        close(output_pipe[1]);
        output_ = output_pipe[0];
    }
    if (spawned != 0) {
        errno = spawned;
        fail("cannot start " + command.front());
    }
    // Called directly: glibc 2.36's <sys/pidfd.h> misses C linkage for C++.
    exit_event_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (exit_event_ < 0) fail("pidfd_open");
}

ChildProcess::~ChildProcess() {
    kill_now();
    if (exit_event_ >= 0) close(exit_event_);
    if (output_ >= 0) close(output_);
}

std::optional<int> ChildProcess::status() {
    if (!status_ && pid_ > 0) reap(WNOHANG);
    return status_;
}

void ChildProcess::kill_now() {
    if (status() || pid_ <= 0) return;
    kill(pid_, SIGKILL);
    reap(0);
}

void ChildProcess::reap(int options) {
    int raw = 0;
    if (waitpid(pid_, &raw, options) == pid_)
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

std::optional<int> run_to_end(const std::vector<std::string>& command,
                              std::chrono::milliseconds limit) {
    ChildProcess process(command, {});
    pollfd ended{process.exit_event(), POLLIN, 0};
    if (poll(&ended, 1, static_cast<int>(limit.count())) != 1) return std::nullopt;
    return process.status();
}

std::optional<FinishedRun> run_for_output(const std::vector<std::string>& command,
                                          std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    ChildProcess process(command, {}, true);
    FinishedRun run;
    // The output ends when the program and whatever it started have let go of it.
    for (;;) {
        pollfd readable{process.output(), POLLIN, 0};
        if (poll(&readable, 1, milliseconds_until(deadline)) != 1) return std::nullopt;
        char buffer[4096];
        const ssize_t size = read(process.output(), buffer, sizeof buffer);
        if (size <= 0) break;
        run.output.append(buffer, static_cast<size_t>(size));
    }
    pollfd ended{process.exit_event(), POLLIN, 0};
    if (poll(&ended, 1, milliseconds_until(deadline)) != 1) return std::nullopt;
    run.status = *process.status();
    return run;
}

}  // namespace velk::testing_support
