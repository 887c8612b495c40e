#include "bench_options.hpp"

#include <charconv>
#include <cmath>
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
    "  --settle S      seconds from the first paint to reading memory (3)\n"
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
    for (size_t at = 0; at < arguments.size(); at += 2) {
        const std::string_view name = arguments[at];
        if (at + 1 == arguments.size()) return failure(std::string(name) + " needs a value");
        const std::string_view value = arguments[at + 1];
        Result<void> taken;
        const auto take = [&](auto parsed, auto& field) {
            if (parsed)
                field = *parsed;
            else
                taken = failure(std::string(name) + ": " + parsed.error());
        };
        if (name == "--out")
            options.out = std::filesystem::absolute(value);
        else if (name == "--starts")
            take(count(value, 1), options.starts);
        else if (name == "--settle")
            take(seconds(value), options.settle);
        else if (name == "--idle")
            take(seconds(value), options.idle);
        else if (name == "--idle-runs")
            take(count(value, 0), options.idle_runs);
        else if (name == "--connects")
            take(count(value, 0), options.connects);
        else
            return failure("unknown option " + std::string(name));
        if (!taken) return failure(taken.error());
    }
    if (options.out.empty()) return failure("--out DIR is needed");
    return options;
}

}  // namespace velk::bench
