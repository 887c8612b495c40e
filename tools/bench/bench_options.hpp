#pragma once

#include <chrono>
#include <filesystem>
#include <span>

#include "platform/result.hpp"

namespace velk::bench {

// How much one run measures. The defaults make a full run; smaller figures a quick one.
struct BenchOptions {
    int starts = 15;                          // starts of each program, taken in turn
    std::chrono::milliseconds settle{3'000};  // before memory is read or the switch pressed
    std::chrono::milliseconds early{30'000};  // after the first paint, reported apart from idle
    std::chrono::milliseconds idle{30'000};   // the span idle CPU is measured over
    int idle_runs = 3;                        // starts and connections also measuring it
    int connects = 15;                        // velk's connections, each from a fresh start
    std::filesystem::path out;                // the report and the raw figures
    std::filesystem::path windows;            // a Windows build folder, to run under Wine
};

extern const char* const usage;

// Reads the command line after the program's name.
Result<BenchOptions> parse_options(std::span<char* const> arguments);

}  // namespace velk::bench
