/*
 * Parses velk-bench's command line into BenchOptions. A table maps each option name to a reader
 * that checks the value's text and writes it into its field, and the arguments are taken as name
 * and value pairs in order. Once every pair is read, --out must have been given, and a Windows
 * folder turns velk's connections off, refusing an explicit request for any.
 */
#include "bench_options.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace velk::bench {

// The figures in parentheses are the defaults of BenchOptions' fields.
const char* const usage =
    "Usage: velk-bench --out DIR [--starts N] [--settle S] [--early S] [--idle S]\n"
    "                  [--idle-runs N] [--connects N] [--windows DIR]\n"
    "Starts velk and the two baselines in turn under an Xvfb of its own, against the demo\n"
    "services, and reports start-up, memory, idle and close figures side by side, then\n"
    "velk's connection time by step and its idle cost while connected.\n"
    "  --out DIR       where the report and the raw figures go (made if missing)\n"
    "  --starts N      starts of each program (15)\n"
    "  --settle S      seconds a program is left to settle: after its first paint before\n"
    "                  memory is read, after Home shows before velk's switch is pressed;\n"
    "                  also how long no thread may start or end before idle begins (3)\n"
    "  --early S       seconds after the first paint whose CPU and wakeups are reported\n"
    "                  apart, before idle is measured (30)\n"
    "  --idle S        seconds idle CPU is measured over (30)\n"
    "  --idle-runs N   starts of each program, and connections, that measure it (3)\n"
    "  --connects N    connections of velk, each from a fresh start; 0 skips them (15)\n"
    "  --windows DIR   the Windows build folder (build-windows-mingw): its velk.exe and\n"
    "                  baselines under Wine in a warmed-up prefix of their own, starts only\n";

namespace {

// The whole text must parse: "12x" fails because the parse stops before the end, "-1" fails when
// least is 0, and a value too large for int fails on from_chars' range error; "15" with least 1
// gives 15.
Result<int> count(std::string_view text, int least) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least)
        return failure("expected a whole number of at least " + std::to_string(least) + ", not \"" +
                       std::string(text) + "\"");
    return value;
}

// Values are rounded to the nearest millisecond, so "2.5" gives 2500 ms; isfinite turns away "inf"
// and "nan", which from_chars accepts for a double.
Result<std::chrono::milliseconds> seconds(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value <= 0)
        return failure("expected a number of seconds above 0, not \"" + std::string(text) + "\"");
    return std::chrono::milliseconds(std::llround(value * 1000));
}

// Makes a relative path absolute against the current directory.
Result<std::filesystem::path> folder(std::string_view text) {
    return std::filesystem::absolute(text);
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
        {"--out", into(options.out, folder)},
        {"--starts", into(options.starts, [](std::string_view value) { return count(value, 1); })},
        {"--settle", into(options.settle, seconds)},
        {"--early", into(options.early, seconds)},
        {"--idle", into(options.idle, seconds)},
        {"--idle-runs",
         into(options.idle_runs, [](std::string_view value) { return count(value, 0); })},
        {"--connects",
         into(options.connects, [](std::string_view value) { return count(value, 0); })},
        {"--windows", into(options.windows, folder)},
    };
    // Arguments are taken two at a time; an unknown name fails at once, and a name given last
    // without a value fails. A repeated option keeps its last value, since each read overwrites
    // the field.
    for (size_t at = 0; at < arguments.size(); at += 2) {
        const std::string_view name = arguments[at];
        const auto reader = readers.find(name);
        if (reader == readers.end()) return failure("unknown option " + std::string(name));
        if (at + 1 == arguments.size()) return failure(std::string(name) + " needs a value");
        if (auto read = reader->second(arguments[at + 1]); !read)
            return failure(std::string(name) + ": " + read.error());
    }
    // out has no default, so an empty path means --out was never given.
    if (options.out.empty()) return failure("--out DIR is needed");
    if (!options.windows.empty()) {
        // A connection of velk.exe needs the stand-ins and trust that only the tests set up.
        const bool connects_asked =
            std::ranges::find(arguments, std::string_view("--connects"), [](const char* argument) {
                return std::string_view(argument);
            }) != arguments.end();
        if (connects_asked && options.connects > 0)
            return failure("--windows measures starts only: velk.exe's connections are not");
        options.connects = 0;
    }
    return options;
}

}  // namespace velk::bench
