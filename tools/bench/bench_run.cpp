/*
 * BenchRun starts the measured programs on a virtual display and records their figures. warm_up
 * runs each program once unmeasured; measure_starts runs rounds in which measure_start records
 * first paint, memory, threads, early and idle cost, and close time; measure_connections starts
 * programs_[0] as velk, presses its switch, and splits the connection time into steps from the
 * demo timeline. All of them add to the shared figures_ and step the shared progress_, whose total
 * counts a warm-up start per program only when a Wine prefix is given.
 */
#include "bench_run.hpp"

#include <chrono>

#include "child_process.hpp"
#include "connection_steps.hpp"
#include "demo_account.hpp"
#include "number_text.hpp"
#include "unavoidable_parts.hpp"
#include "window_looks.hpp"

namespace velk::bench {

namespace {

using namespace std::chrono_literals;

// How long a program may take to paint its first frame.
constexpr auto start_limit = 20s;
constexpr auto close_limit = 5s;
// How long a program may take to show an expected look on screen.
constexpr auto look_limit = 20s;
// Closing with a tunnel up takes it down first, through the stand-ins.
constexpr auto close_connected_limit = 30s;
// How often the threads are read while a program runs.
constexpr auto thread_reading_period = 200ms;
// A program whose threads still come and go this long after the early span is not idle.
constexpr auto threads_steady_limit = 60s;
// Each xdotool move of the pointer must end within this.
constexpr auto pointer_move_limit = 5s;

// Converts a span to fractional milliseconds, so 1.5 s gives 1500.0.
double milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

double seconds(Clock::duration span) {
    return std::chrono::duration<double>(span).count();
}

}  // namespace

// With 15 starts, three programs, a Wine prefix and no connections, progress expects (15 + 1) × 3
// + 0 = 48 steps.
BenchRun::BenchRun(const BenchOptions& options, testing_support::VirtualDisplay& display,
                   MeasuredPrograms programs, const testing_support::WinePrefix* wine)
    : options_(options),
      display_(display),
      programs_(std::move(programs)),
      wine_(wine),
      progress_((options.starts + (wine ? 1 : 0)) * static_cast<int>(programs_.size()) +
                options.connects) {}

// Under Wine the prefix builds the command that runs the .exe; otherwise the program runs by its
// path alone.
std::vector<std::string> BenchRun::command(const MeasuredProgram& program) const {
    if (wine_) return wine_->command(program.path);
    return {program.path.string()};
}

// The pointer is moved only after the paint has come and check_runs has passed.
Result<void> BenchRun::wait_for_first_paint(ProgramOnDisplay& run, const MeasuredProgram& program) {
    if (auto painted = run.wait_for_first_paint(start_limit); !painted) return painted;
    if (auto checked = check_runs(run.pid(), program.path); !checked) return checked;
    // The pointer waits in a corner, off every window. Wine takes a window that appears as
    // having the pointer over it, and polls where the pointer is until it sees it move away;
    // so it moves, within the corner.
    const QSize screen = display_.screen_size();
    // The pointer goes one pixel in from the corner and then onto it; on a 1920×1080 screen, to
    // (1918, 1078) and then (1919, 1079). run_to_end gives an optional status, so a move that ends
    // with no status also fails the check below.
    for (const int back : {1, 0}) {
        const auto moved = testing_support::run_to_end(
            {"xdotool", "mousemove", std::to_string(screen.width() - 1 - back),
             std::to_string(screen.height() - 1 - back)},
            pointer_move_limit);
        if (moved != 0) return failure("xdotool could not move the pointer");
    }
    return {};
}

// Each program is started, left to settle and closed once; any failure ends the warm-up.
Result<void> BenchRun::warm_up() {
    for (const MeasuredProgram& program : programs_) {
        // The program's error output goes to "<name>.err" in the out folder.
        ProgramOnDisplay run(display_, command(program), options_.out / (program.name + ".err"));
        if (auto painted = wait_for_first_paint(run, program); !painted) return painted;
        if (auto settled = run.run_for(options_.settle); !settled) return settled;
        if (auto closed = run.close(close_limit); !closed) return failure(closed.error());
        progress_.step(program.name + ": warm-up start, not measured");
    }
    return {};
}

Result<void> BenchRun::measure_starts() {
    for (int round = 0; round < options_.starts; ++round) {
        for (size_t turn = 0; turn < programs_.size(); ++turn) {
            // The order turns each round: with programs A, B and C, round 0 runs A B C, round 1 B
            // C A, round 2 C A B. Only the first idle_runs rounds also measure idle cost.
            const auto& program = programs_[(static_cast<size_t>(round) + turn) % programs_.size()];
            const auto measured = measure_start(program, round < options_.idle_runs);
            if (!measured) return failure(measured.error());
            progress_.step(program.name + ": " + *measured);
        }
    }
    return {};
}

Result<void> BenchRun::measure_connections(const demo::DemoRoot& root, const std::string& voucher) {
    // With no connections asked, the demo account is never touched.
    if (options_.connects == 0) return {};
    if (auto account = give_client_paid_account(root, voucher); !account) return account;
    for (int connection = 0; connection < options_.connects; ++connection) {
        // Beside each connection, so both meet the machine in the same mood.
        if (auto parts = time_unavoidable_parts(root, velk_name, figures_); !parts) return parts;
        const auto measured = measure_connection(root, connection < options_.idle_runs);
        if (!measured) return failure(measured.error());
        progress_.step("velk connected: " + *measured);
    }
    return {};
}

// Runs the program in slices of at most thread_reading_period, reading the threads after each, so
// short-lived threads are seen; a 450 ms span runs as 200, 200 and 50 ms.
Result<void> BenchRun::run_watched(ProgramOnDisplay& program, ThreadWatch& watch,
                                   Clock::duration span) {
    const Clock::time_point end = Clock::now() + span;
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
        if (auto ran = program.run_for(std::min<Clock::duration>(thread_reading_period, end - now));
            !ran)
            return ran;
        if (auto read = watch.read(); !read) return failure(read.error());
    }
    return {};
}

// Each change in the set of running threads restarts the wait, so this returns the thread count
// once the set has stayed the same for settle, or fails when the threads_steady_limit runs out
// first.
Result<size_t> BenchRun::run_until_threads_steady(ProgramOnDisplay& program, ThreadWatch& watch) {
    auto running = watch.read();
    if (!running) return failure(running.error());
    const Clock::time_point given_up = Clock::now() + threads_steady_limit;
    Clock::time_point steady_since = Clock::now();
    while (Clock::now() - steady_since < options_.settle) {
        if (Clock::now() > given_up)
            return failure("the program's threads kept starting or ending for " +
                           number_text(seconds(threads_steady_limit), 0) + " s");
        if (auto ran = program.run_for(thread_reading_period); !ran) return failure(ran.error());
        auto now_running = watch.read();
        if (!now_running) return failure(now_running.error());
        if (*now_running != *running) steady_since = Clock::now();
        running = std::move(now_running);
    }
    return running->size();
}

Result<SpanCost> BenchRun::measure_idle(ProgramOnDisplay& program, ThreadWatch& watch) {
    // The cost is the difference between the watch's runs before and after, over the wall-clock
    // time actually spent.
    const ProcessRuns before = watch.seen();
    const Clock::time_point start = Clock::now();
    if (auto ran = run_watched(program, watch, options_.idle); !ran) return failure(ran.error());
    return span_cost(before, watch.seen(), Clock::now() - start);
}

// Each span gives four figures named after the prefix, plus one wakeup count per thread under
// "<prefix>_wakeups_of:<thread>".
void BenchRun::add_span(const std::string& program, const std::string& prefix,
                        const SpanCost& cost) {
    figures_.add(program, prefix + "_cpu_ms", cost.cpu_ms);
    figures_.add(program, prefix + "_wakeups", static_cast<double>(cost.wakeups));
    figures_.add(program, prefix + "_cpu_percent", cost.cpu_percent);
    figures_.add(program, prefix + "_wakeups_per_s", cost.wakeups_per_second);
    for (const auto& [thread, wakeups] : cost.wakeups_by_thread)
        figures_.add(program, prefix + "_wakeups_of:" + thread, static_cast<double>(wakeups));
}

// Steps run in a fixed order: first paint, threads read at the paint, settle under watch, memory
// and thread count, then with idle the early span, a wait for steady threads and the idle span,
// and last the close.
Result<std::string> BenchRun::measure_start(const MeasuredProgram& program, bool with_idle) {
    ProgramOnDisplay run(display_, command(program), options_.out / (program.name + ".err"));
    if (auto painted = wait_for_first_paint(run, program); !painted)
        return failure(painted.error());
    ThreadWatch watch(run.pid());
    if (auto read = watch.read(); !read) return failure(read.error());
    const ProcessRuns at_paint = watch.seen();
    const Clock::time_point painted = Clock::now();
    figures_.add(program.name, "mapped_ms", milliseconds(run.start_to_mapped()));
    figures_.add(program.name, "paint_ms", milliseconds(run.start_to_paint()));
    std::string summary =
        "first paint " + number_text(milliseconds(run.start_to_paint()), 1) + " ms";

    if (auto settled = run_watched(run, watch, options_.settle); !settled)
        return failure(settled.error());
    const auto memory = memory_of(run.pid());
    if (!memory) return failure(memory.error());
    const auto running = watch.read();
    if (!running) return failure(running.error());
    figures_.add(program.name, "threads_settled", static_cast<double>(running->size()));
    figures_.add(program.name, "rss_mib", memory->rss);
    figures_.add(program.name, "pss_mib", memory->pss);
    figures_.add(program.name, "peak_rss_mib", memory->peak_rss);
    summary += ", RSS " + number_text(memory->rss, 1) + " MiB";

    if (with_idle) {
        // The early span is reported apart: start-up work may go on in it unseen on screen.
        if (auto early = run_watched(run, watch, painted + options_.early - Clock::now()); !early)
            return failure(early.error());
        // The early cost is counted from the reading at the paint, so it includes the settle span.
        const SpanCost early = span_cost(at_paint, watch.seen(), Clock::now() - painted);
        add_span(program.name, "early", early);
        const auto steady = run_until_threads_steady(run, watch);
        if (!steady) return failure(program.name + ": " + steady.error());
        // Records how long after the first paint the idle measurement began, which depends on how
        // long the threads took to settle.
        figures_.add(program.name, "idle_from_s", seconds(Clock::now() - painted));
        figures_.add(program.name, "threads_idle", static_cast<double>(*steady));
        const auto idle = measure_idle(run, watch);
        if (!idle) return failure(idle.error());
        add_span(program.name, "idle", *idle);
        summary += ", early " + std::to_string(early.wakeups) + " wakeups, idle " +
                   number_text(idle->cpu_percent, 3) + " %";
    }

    const auto closed = run.close(close_limit);
    if (!closed) return failure(closed.error());
    figures_.add(program.name, "close_ms", milliseconds(*closed));
    // Gives a summary such as "first paint 412.3 ms, RSS 48.1 MiB, close → exit 35.0 ms", with the
    // early and idle parts between when idle was measured.
    return summary + ", close → exit " + number_text(milliseconds(*closed), 1) + " ms";
}

Result<std::string> BenchRun::measure_connection(const demo::DemoRoot& root, bool with_idle) {
    // The first program is taken as velk, and its figures are filed under velk_name.
    const MeasuredProgram& program = programs_[0];
    ProgramOnDisplay velk(display_, command(program), options_.out / "velk-connected.err");
    if (auto painted = wait_for_first_paint(velk, program); !painted)
        return failure(painted.error());
    if (auto idle =
            velk.wait_for_look(testing_support::shows_home_idle, "Home, not connected", look_limit);
        !idle)
        return failure(idle.error());
    // A user presses once the start-up work has settled, not within the first drawing.
    if (auto settled = velk.run_for(options_.settle); !settled) return failure(settled.error());
    // click gives back the time of the press and wait_for_look the time the connected look
    // appeared; their difference is connect_ms.
    const Clock::time_point pressed = velk.click(testing_support::place::connection_switch);
    const auto shown =
        velk.wait_for_look(testing_support::shows_home_connected, "Home, connected", look_limit);
    if (!shown) return failure(shown.error());
    const auto timeline = read_demo_timeline(root.timeline());
    if (!timeline) return failure(timeline.error());
    // The timeline is split between the press and the connected look into spans that follow
    // connection_steps by index.
    const auto steps = split_connection(*timeline, pressed, *shown);
    if (!steps) return failure(steps.error());

    figures_.add(velk_name, "connect_ms", milliseconds(*shown - pressed));
    std::string summary = number_text(milliseconds(*shown - pressed), 1) + " ms (";
    for (size_t step = 0; step < steps->size(); ++step) {
        // connection_steps is indexed by the step's position, so there must be at least as many
        // named steps as split spans.
        const std::string name(connection_steps[step].name);
        figures_.add(velk_name, "connect_" + name + "_ms", milliseconds((*steps)[step]));
        summary +=
            (step > 0 ? ", " : "") + name + " " + number_text(milliseconds((*steps)[step]), 1);
    }
    summary += ")";

    if (with_idle) {
        // The watch starts only once velk shows it is connected, and settle passes before idle is
        // measured.
        ThreadWatch watch(velk.pid());
        if (auto settled = run_watched(velk, watch, options_.settle); !settled)
            return failure(settled.error());
        const auto idle = measure_idle(velk, watch);
        if (!idle) return failure(idle.error());
        figures_.add(velk_name, "connected_idle_cpu_percent", idle->cpu_percent);
        figures_.add(velk_name, "connected_wakeups_per_s", idle->wakeups_per_second);
        summary += ", idle " + number_text(idle->cpu_percent, 3) + " %";
    }
    // The close gets the longer limit, since the tunnel must come down first.
    if (auto closed = velk.close(close_connected_limit); !closed) return failure(closed.error());
    return summary;
}

}  // namespace velk::bench
