#include "bench_options.hpp"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace velk::bench {

const char* const usage =
    "Usage: velk-bench --out DIR [--starts N] [--settle S] [--idle S] [--idle-runs N]\n"
    "                  [--connects N]\n"
    "Starts velk and the two baselines in turn under an Xvfb of its own, against the demo\n"
    "services, and reports start-up, memory, idle and close figures side by side, then\n"
    "velk's connection time by step and its idle cost while connected.\n"
    "  --out DIR       where the report and the raw figures go (made if missing)\n"
    "  --starts N      starts of each program (15)\n"
    "  --settle S      seconds a program is left to settle: after its first paint before\n"
    "                  memory is read, after Home shows before velk's switch is pressed (3)\n"
    "  --idle S        seconds idle CPU is measured over (30)\n"
    "  --idle-runs N   starts of each program, and connections, that measure it (3)\n"
    "  --connects N    connections of velk, each from a fresh start; 0 skips them (15)\n";

namespace {

Result<int> count(std::string_view text, int least) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least)
        return failure("expected a whole number of at least " + std::to_string(least) + ", not \"" +
                       std::string(text) + "\"");
    return value;
}

Result<std::chrono::milliseconds> seconds(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value <= 0)
        return failure("expected a number of seconds above 0, not \"" + std::string(text) + "\"");
    return std::chrono::milliseconds(std::llround(value * 1000));
}

}  // namespace

Result<BenchOptions> parse_options(std::span<char* const> arguments) {
    BenchOptions options;
    // Reads an option's value into its field.
    const auto into = [](auto& field, auto read) {
        return [&field, read](std::string_view value) -> Result<void> {
            auto parsed = read(value);
            if (!parsed) return failure(parsed.error());
            field = *parsed;
            return {};
        };
    };
    const std::map<std::string_view, std::function<Result<void>(std::string_view)>> readers{
        {"--out", into(options.out,
                       [](std::string_view value) -> Result<std::filesystem::path> {
                           return std::filesystem::absolute(value);
                       })},
        {"--starts", into(options.starts, [](std::string_view value) { return count(value, 1); })},
        {"--settle", into(options.settle, seconds)},
        {"--idle", into(options.idle, seconds)},
        {"--idle-runs",
         into(options.idle_runs, [](std::string_view value) { return count(value, 0); })},
        {"--connects",
         into(options.connects, [](std::string_view value) { return count(value, 0); })},
    };
    for (size_t at = 0; at < arguments.size(); at += 2) {
        const std::string_view name = arguments[at];
        const auto reader = readers.find(name);
        if (reader == readers.end()) return failure("unknown option " + std::string(name));
        if (at + 1 == arguments.size()) return failure(std::string(name) + " needs a value");
        if (auto read = reader->second(arguments[at + 1]); !read)
            return failure(std::string(name) + ": " + read.error());
    }
    if (options.out.empty()) return failure("--out DIR is needed");
    return options;
}

}  // namespace velk::bench
