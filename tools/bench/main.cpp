// velk-bench: velk beside two baseline programs, started in turn under an Xvfb of its own
// against the demo services; the figures of start-up, memory, idle cost and closing, then
// velk's connection time by step and its idle cost while connected. scripts/bench runs it
// on the Release build.

#include <curl/curl.h>
#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>

#include "bench_options.hpp"
#include "bench_run.hpp"
#include "report.hpp"
#include "running_demo.hpp"
#include "scoped_environment.hpp"
#include "virtual_display.hpp"

namespace velk::bench {

namespace {

namespace fs = std::filesystem;

Result<void> write_file(const fs::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) return failure("cannot write " + path.string());
    return {};
}

int run(const BenchOptions& options) {
    fs::create_directories(options.out);
    testing_support::ScopedEnvironment environment;
    const testing_support::RunningDemo demo(options.out / "demo");
    demo.point_client_at(environment);
    testing_support::VirtualDisplay display(options.out / "xvfb.log");
    environment.set("DISPLAY", display.name());
    environment.unset("WAYLAND_DISPLAY");
    environment.unset("QT_QPA_PLATFORM");

    BenchRun bench(options, display, demo::DemoRoot(demo.root()));
    Result<void> measured = bench.measure_starts();
    if (measured) measured = bench.measure_connections(demo.vouchers().at(0));
    // Whatever was measured is kept, also when a step failed; the demo's root goes with it.
    std::error_code ignored;
    fs::copy_file(demo.root() / "state/timeline.log", options.out / "demo-timeline.log",
                  fs::copy_options::overwrite_existing, ignored);
    if (auto saved = write_file(options.out / "figures.csv", bench.figures().csv()); !saved) {
        std::cerr << "velk-bench: " << saved.error() << '\n';
        return 1;
    }
    if (!measured) {
        std::cerr << "velk-bench: " << measured.error() << "\nThe figures so far are in "
                  << (options.out / "figures.csv").string() << '\n';
        return 1;
    }
    const std::string text = report(bench.figures(), options);
    if (auto saved = write_file(options.out / "report.txt", text); !saved) {
        std::cerr << "velk-bench: " << saved.error() << '\n';
        return 1;
    }
    std::cout << text << "\nRaw figures: " << (options.out / "figures.csv").string() << '\n';
    return 0;
}

}  // namespace

}  // namespace velk::bench

int main(int argc, char** argv) {
    const auto options =
        velk::bench::parse_options(std::span<char* const>(argv + 1, static_cast<size_t>(argc - 1)));
    if (!options) {
        std::cerr << "velk-bench: " << options.error() << "\n" << velk::bench::usage;
        return 2;
    }
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK || sodium_init() < 0) {
        std::cerr << "velk-bench: libcurl or libsodium cannot start\n";
        return 1;
    }
    try {
        return velk::bench::run(*options);
    } catch (const std::exception& error) {
        // The display and the demo's start report their failures this way.
        std::cerr << "velk-bench: " << error.what() << '\n';
        return 1;
    }
}
