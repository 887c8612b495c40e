#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace velk::testing_support {

struct FakeBehaviour {
    int exit_code = 0;
    std::string standard_output{};
    std::string standard_error{};
    std::chrono::milliseconds delay{0};
    bool echo_stdin = false;
};

// A copy of the fake-tool program installed under a chosen name, plus what it
// was asked to do and what it recorded.
class FakeTool {
public:
    explicit FakeTool(std::filesystem::path program) : program_(std::move(program)) {
        std::filesystem::create_directories(program_.parent_path());
        std::filesystem::copy_file(VELK_FAKE_TOOL, program_,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    const std::filesystem::path& program() const { return program_; }

    void behave(const FakeBehaviour& behaviour) const {
        std::ofstream file(sibling(".behaviour"), std::ios::binary | std::ios::trunc);
        file << "exit " << behaviour.exit_code << '\n'
             << "delay_ms " << behaviour.delay.count() << '\n'
             << "stdout " << escape(behaviour.standard_output) << '\n'
             << "stderr " << escape(behaviour.standard_error) << '\n';
        if (behaviour.echo_stdin) file << "echo_stdin\n";
    }

    // One entry per run, each the arguments it was given.
    std::vector<std::vector<std::string>> calls() const {
        std::vector<std::vector<std::string>> runs;
        std::ifstream log(sibling(".log"), std::ios::binary);
        for (std::string line; std::getline(log, line);) {
            std::vector<std::string> arguments;
            std::istringstream fields(line);
            for (std::string field; std::getline(fields, field, '\t');) arguments.push_back(field);
            runs.push_back(std::move(arguments));
        }
        return runs;
    }

    // The process id of the latest run.
    std::optional<long> last_pid() const {
        std::ifstream file(sibling(".pid"));
        long pid = 0;
        if (file >> pid) return pid;
        return std::nullopt;
    }

private:
    std::filesystem::path sibling(const char* suffix) const {
        return std::filesystem::path(program_.string() + suffix);
    }

    static std::string escape(const std::string& bytes) {
        static const char digits[] = "0123456789abcdef";
        std::string text;
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x20 && byte < 0x7f && c != '\\') {
                text.push_back(c);
            } else {
                text += "\\x";
                text.push_back(digits[byte >> 4]);
                text.push_back(digits[byte & 15]);
            }
        }
        return text;
    }

    std::filesystem::path program_;
};

}  // namespace velk::testing_support
