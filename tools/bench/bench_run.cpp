#include "bench_run.hpp"

#include <chrono>

#include "connection_steps.hpp"
#include "demo_account.hpp"
#include "number_text.hpp"
#include "unavoidable_parts.hpp"
#include "window_looks.hpp"

namespace velk::bench {

namespace {

using namespace std::chrono_literals;

constexpr auto start_limit = 20s;
constexpr auto close_limit = 5s;
constexpr auto look_limit = 20s;
// Closing with a tunnel up takes it down first, through the stand-ins.
constexpr auto close_connected_limit = 30s;

double milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

}  // namespace

BenchRun::BenchRun(const BenchOptions& options, testing_support::VirtualDisplay& display,
                   demo::DemoRoot root)
    : options_(options),
      display_(display),
      root_(std::move(root)),
      progress_(options.starts * static_cast<int>(measured_programs.size()) + options.connects) {}

Result<void> BenchRun::measure_starts() {
    for (int round = 0; round < options_.starts; ++round) {
        for (size_t turn = 0; turn < measured_programs.size(); ++turn) {
            const auto& program =
                measured_programs[(static_cast<size_t>(round) + turn) % measured_programs.size()];
            const auto measured = measure_start(program, round < options_.idle_runs);
            if (!measured) return failure(measured.error());
            progress_.step(program.name + ": " + *measured);
        }
    }
    return {};
}

Result<void> BenchRun::measure_connections(const std::string& voucher) {
    if (options_.connects == 0) return {};
    if (auto account = give_client_paid_account(root_, voucher); !account) return account;
    for (int connection = 0; connection < options_.connects; ++connection) {
        // Beside each connection, so both meet the machine in the same mood.
        if (auto parts = time_unavoidable_parts(root_, velk_name, figures_); !parts) return parts;
        const auto measured = measure_connection(connection < options_.idle_runs);
        if (!measured) return failure(measured.error());
        progress_.step("velk connected: " + *measured);
    }
    return {};
}

Result<IdleCost> BenchRun::measure_idle(ProgramOnDisplay& program) {
    const auto before = runs_of(program.pid());
    if (!before) return failure(before.error());
    const Clock::time_point start = Clock::now();
    if (auto ran = program.run_for(options_.idle); !ran) return failure(ran.error());
    const auto after = runs_of(program.pid());
    if (!after) return failure(after.error());
    return idle_cost(*before, *after, Clock::now() - start);
}

Result<std::string> BenchRun::measure_start(const MeasuredProgram& program, bool with_idle) {
    ProgramOnDisplay run(display_, program.path, options_.out / (program.name + ".err"));
    if (auto painted = run.wait_for_first_paint(start_limit); !painted)
        return failure(painted.error());
    figures_.add(program.name, "mapped_ms", milliseconds(run.start_to_mapped()));
    figures_.add(program.name, "paint_ms", milliseconds(run.start_to_paint()));
    std::string summary =
        "first paint " + number_text(milliseconds(run.start_to_paint()), 1) + " ms";

    if (auto settled = run.run_for(options_.settle); !settled) return failure(settled.error());
    const auto memory = memory_of(run.pid());
    if (!memory) return failure(memory.error());
    figures_.add(program.name, "rss_mib", memory->rss);
    figures_.add(program.name, "pss_mib", memory->pss);
    summary += ", RSS " + number_text(memory->rss, 1) + " MiB";

    if (with_idle) {
        const auto idle = measure_idle(run);
        if (!idle) return failure(idle.error());
        figures_.add(program.name, "idle_cpu_percent", idle->cpu_percent);
        figures_.add(program.name, "idle_wakeups_per_s", idle->wakeups_per_second);
        summary += ", idle " + number_text(idle->cpu_percent, 3) + " %";
    }

    const auto closed = run.close(close_limit);
    if (!closed) return failure(closed.error());
    figures_.add(program.name, "close_ms", milliseconds(*closed));
    return summary + ", close → exit " + number_text(milliseconds(*closed), 1) + " ms";
}

Result<std::string> BenchRun::measure_connection(bool with_idle) {
    ProgramOnDisplay velk(display_, measured_programs[0].path, options_.out / "velk-connected.err");
    if (auto painted = velk.wait_for_first_paint(start_limit); !painted)
        return failure(painted.error());
    if (auto idle =
            velk.wait_for_look(testing_support::shows_home_idle, "Home, not connected", look_limit);
        !idle)
        return failure(idle.error());
    // A user presses once the start-up work has settled, not within the first drawing.
    if (auto settled = velk.run_for(options_.settle); !settled) return failure(settled.error());
    const Clock::time_point pressed = velk.click(testing_support::place::connection_switch);
    const auto shown =
        velk.wait_for_look(testing_support::shows_home_connected, "Home, connected", look_limit);
    if (!shown) return failure(shown.error());
    const auto timeline = read_demo_timeline(root_.timeline());
    if (!timeline) return failure(timeline.error());
    const auto steps = split_connection(*timeline, pressed, *shown);
    if (!steps) return failure(steps.error());

    figures_.add(velk_name, "connect_ms", milliseconds(*shown - pressed));
    std::string summary = number_text(milliseconds(*shown - pressed), 1) + " ms (";
    for (size_t step = 0; step < steps->size(); ++step) {
        const std::string name(connection_steps[step].name);
        figures_.add(velk_name, "connect_" + name + "_ms", milliseconds((*steps)[step]));
        summary +=
            (step > 0 ? ", " : "") + name + " " + number_text(milliseconds((*steps)[step]), 1);
    }
    summary += ")";

    if (with_idle) {
        if (auto settled = velk.run_for(options_.settle); !settled) return failure(settled.error());
        const auto idle = measure_idle(velk);
        if (!idle) return failure(idle.error());
        figures_.add(velk_name, "connected_idle_cpu_percent", idle->cpu_percent);
        figures_.add(velk_name, "connected_wakeups_per_s", idle->wakeups_per_second);
        summary += ", idle " + number_text(idle->cpu_percent, 3) + " %";
    }
    if (auto closed = velk.close(close_connected_limit); !closed) return failure(closed.error());
    return summary;
}

}  // namespace velk::bench
