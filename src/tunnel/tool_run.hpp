#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.hpp"

namespace velk {

// How long one external program may take, from just before it starts until
// its output is complete. Callers pass it down so tests can use short limits.
inline constexpr std::chrono::milliseconds tool_time_limit = std::chrono::seconds(30);

struct ToolOutcome {
    std::optional<int> exit_code;  // none when the program was ended by a signal
    std::string standard_output;
    std::string standard_error;
};

enum class ToolRunError {
    NotFound,  // the program file does not exist
    TimedOut,  // the limit ran out and the program was killed
    Failed,    // any other failure to start or wait, or a killed program that did not end
};

struct ToolRunFailure {
    ToolRunError kind;
    std::string description;
};

// Runs a program with standard input from the null device and both outputs
// captured whole; environment and working folder are inherited. The program
// is killed when the limit runs out and whenever the run ends early, so no
// tool outlives the run that started it; one that has not ended a few seconds
// after being killed is left behind and the run fails, so a stuck program
// cannot hold up its caller for good. On Windows every program starts in a
// job that ends it when velk ends. A bare program name is looked up in PATH;
// give a full path wherever a planted program must not be found.
std::expected<ToolOutcome, ToolRunFailure> run_with_limit(const std::filesystem::path& program,
                                                          const std::vector<std::string>& arguments,
                                                          std::chrono::milliseconds limit);

// A run that must end with exit code 0. Fails with
// "The command did not finish in time and was stopped." on timeout, with
// `not_available` whenever the program could not be started or waited for,
// and with "Tunnel failed: {stderr}" on any other exit, {stderr} made safe to
// show as one short line.
Result<void> run_tool(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments, std::string_view not_available,
                      std::chrono::milliseconds limit);

// A program's output as text: UTF-8 with invalid sequences replaced by U+FFFD,
// white space trimmed at both ends.
std::string trimmed_output(std::string_view bytes);

}  // namespace velk
