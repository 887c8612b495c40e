#include "command.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "demo_network.hpp"

extern char** environ;

namespace velk::demo {

namespace {

class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Fd() { reset(); }
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

struct Pipe {
    Fd read;
    Fd write;
};

Pipe make_pipe() {
    int ends[2] = {-1, -1};
    // Close-on-exec: the child sees only the ends it gets as 0, 1 and 2.
    if (pipe2(ends, O_CLOEXEC) != 0) return {};
    return {Fd(ends[0]), Fd(ends[1])};
}

std::string_view last_line(std::string_view text) {
    const auto end = text.find_last_not_of(" \t\r\n");
    if (end == std::string_view::npos) return {};
    text = text.substr(0, end + 1);
    const auto start = text.find_last_of('\n');
    return start == std::string_view::npos ? text : text.substr(start + 1);
}

void write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // the command stopped reading; what it does decides
        data.remove_prefix(static_cast<size_t>(written));
    }
}

// Reads both streams together, so a command filling one pipe never waits on
// us reading the other.
void read_both(Fd& output_fd, Fd& errors_fd, std::string& output, std::string& errors) {
    std::array<pollfd, 2> fds{pollfd{output_fd.get(), POLLIN, 0},
                              pollfd{errors_fd.get(), POLLIN, 0}};
    std::array<std::string*, 2> sinks{&output, &errors};
    char buffer[4096];
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0)
                sinks[i]->append(buffer, static_cast<size_t>(got));
            else if (got == 0 || errno != EINTR)
                fds[i].fd = -1;
        }
    }
}

}  // namespace

std::string CommandOutcome::reason() const {
    const std::string_view line = last_line(errors);
    return std::string(line.empty() ? last_line(output) : line);
}

CommandOutcome run_command(const std::vector<std::string>& arguments, std::string_view input) {
    Pipe in = make_pipe();
    Pipe out = make_pipe();
    Pipe err = make_pipe();
    if (in.read.get() < 0 || out.read.get() < 0 || err.read.get() < 0)
        return {127, "", "cannot make pipes: " + std::string(std::strerror(errno))};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.write.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write.get(), STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {127, "", arguments[0] + ": " + std::strerror(spawned)};

    in.read.reset();
    out.write.reset();
    err.write.reset();
    write_all(in.write.get(), input);
    in.write.reset();
    CommandOutcome outcome;
    read_both(out.read, err.read, outcome.output, outcome.errors);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

std::expected<void, std::string> run_steps(const std::vector<CommandStep>& steps) {
    for (const CommandStep& step : steps) {
        const CommandOutcome outcome = run_command(step.arguments, step.input);
        if (!outcome.succeeded())
            return std::unexpected(program_of(step.arguments) + ": " + outcome.reason());
    }
    return {};
}

}  // namespace velk::demo
