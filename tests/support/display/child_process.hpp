#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velk::testing_support {

// A program started by a test with the test's environment, killed and reaped
// when the test lets go of it. Its end is an event (exit_event) that a test
// waits for together with others.
class ChildProcess {
public:
    // `error_file`, when given, receives the program's standard error;
    // `capture_output` makes its standard output readable through output().
    ChildProcess(const std::vector<std::string>& command, const std::filesystem::path& error_file,
                 bool capture_output = false);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t pid() const { return pid_; }
    int output() const { return output_; }
    // Readable from the moment the program has ended.
    int exit_event() const { return exit_event_; }
    // The exit code once the program has ended (128 + the signal when killed).
    std::optional<int> status();
    void kill_now();

private:
    void reap(int options);

    pid_t pid_ = -1;
    int exit_event_ = -1;
    int output_ = -1;
    std::optional<int> status_;
};

// Runs a command to its end; the exit code, or nothing when it overran `limit`.
std::optional<int> run_to_end(const std::vector<std::string>& command,
                              std::chrono::milliseconds limit);

struct FinishedRun {
    int status = 0;
    std::string output;
};
// Runs a command to its end and keeps its standard output; nothing when it overran `limit`.
std::optional<FinishedRun> run_for_output(const std::vector<std::string>& command,
                                          std::chrono::milliseconds limit);

}  // namespace velk::testing_support
