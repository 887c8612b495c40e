// velk-bench: velk beside two baseline programs, started in turn under an Xvfb of its own
// against the demo services; the figures of start-up, memory, idle cost and closing, then
// velk's connection time by step and its idle cost while connected. scripts/bench runs it
// on the Release build. With --windows, the same start figures of velk.exe and the
// baselines of the Windows build under Wine.

#include <curl/curl.h>
#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <span>

#include "bench_options.hpp"
#include "bench_run.hpp"
#include "report.hpp"
#include "running_demo.hpp"
#include "scoped_environment.hpp"
#include "virtual_display.hpp"
#include "wine_prefix.hpp"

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
    const auto programs = measured_programs(options.windows);
    if (!programs) {
        std::cerr << "velk-bench: " << programs.error() << '\n';
        return 1;
    }
    fs::create_directories(options.out);
    testing_support::ScopedEnvironment environment;
    testing_support::VirtualDisplay display(options.out / "xvfb.log");
    environment.set("DISPLAY", display.name());
    environment.unset("WAYLAND_DISPLAY");
    environment.unset("QT_QPA_PLATFORM");

    std::unique_ptr<testing_support::WinePrefix> wine;
    std::unique_ptr<testing_support::RunningDemo> services;
    // velk.exe starts as at a user's first start: no account, no settings, no demo.
    if (!options.windows.empty()) {
        // The prefix is made once wineboot's server, started without a display, has ended; the
        // next one stays.
        wine = std::make_unique<testing_support::WinePrefix>(options.out / "wine-prefix");
        if (!wine->keep_server_running()) {
            std::cerr << "velk-bench: the Wine prefix's server did not restart\n";
            return 1;
        }
        wine->enter(environment);
    } else {
        services = std::make_unique<testing_support::RunningDemo>(options.out / "demo");
        services->point_client_at(environment);
    }

    BenchRun bench(options, display, *programs, wine.get());
    Result<void> measured = wine ? bench.warm_up() : Result<void>{};
    if (measured) measured = bench.measure_starts();
    if (measured && services)
        measured =
            bench.measure_connections(demo::DemoRoot(services->root()), services->vouchers().at(0));
    // Whatever was measured is kept, also when a step failed; the demo's root goes with it.
    std::error_code ignored;
    if (services)
        fs::copy_file(services->root() / "state/timeline.log", options.out / "demo-timeline.log",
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
