#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velk::demo {

struct CommandOutcome {
    int status = 0;  // the exit code; 128 + the signal when a signal ended it
    std::string output;
    std::string errors;

    bool succeeded() const { return status == 0; }
    // The last non-empty line the command wrote, errors before output: what
    // went wrong, in the command's own words.
    std::string reason() const;
};

// Runs `arguments` (looked up in PATH) to its end. `input` is its whole
// standard input, written before any output is read, so it must fit in a
// pipe: a key or a line, not a file.
CommandOutcome run_command(const std::vector<std::string>& arguments, std::string_view input = {});

// One command of a set-up that must succeed, with its standard input.
struct CommandStep {
    CommandStep(std::vector<std::string> command, std::string standard_input = {})
        : arguments(std::move(command)), input(std::move(standard_input)) {}

    std::vector<std::string> arguments;
    std::string input;
};

// Runs the steps in order up to the first that fails; its reason, after the
// name of the program that gave it.
std::expected<void, std::string> run_steps(const std::vector<CommandStep>& steps);

}  // namespace velk::demo
