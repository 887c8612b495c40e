#pragma once

#include <string>
#include <vector>

#include "bench_options.hpp"
#include "demo_root.hpp"
#include "figures.hpp"
#include "measured_programs.hpp"
#include "platform/result.hpp"
#include "process_usage.hpp"
#include "program_on_display.hpp"
#include "progress.hpp"
#include "virtual_display.hpp"
#include "wine_prefix.hpp"

namespace velk::bench {

// One run's measuring on its display, and the figures gathered so far.
class BenchRun {
public:
    // With `wine`, the programs are Windows programs run in that prefix.
    BenchRun(const BenchOptions& options, testing_support::VirtualDisplay& display,
             MeasuredPrograms programs, const testing_support::WinePrefix* wine);

    const Figures& figures() const { return figures_; }

    // One start of each program whose figures are not kept: what a program's first start
    // in a fresh prefix sets up once (Wine's desktop, its font and registry caches) is then
    // not counted.
    Result<void> warm_up();
    // Every program's starts, the programs taken in turn and each round starting with the
    // next, so a slow spell of the machine falls on all of them.
    Result<void> measure_starts();
    // velk's connections against the demo at `root`, with a paid account made from
    // `voucher`, each from a fresh start.
    Result<void> measure_connections(const demo::DemoRoot& root, const std::string& voucher);

private:
    std::vector<std::string> command(const MeasuredProgram& program) const;
    Result<void> wait_for_first_paint(ProgramOnDisplay& run, const MeasuredProgram& program);
    // Lets the program run for `span` reading its threads meanwhile, so a thread that ends
    // keeps the counts it reached.
    Result<void> run_watched(ProgramOnDisplay& program, ThreadWatch& watch, Clock::duration span);
    // Lets the program run until no thread of it has started or ended for a settling span:
    // its start-up work, handed to other threads or not, is then over. The threads then.
    Result<size_t> run_until_threads_steady(ProgramOnDisplay& program, ThreadWatch& watch);
    // The idle cost of a program whose start-up work is over.
    Result<SpanCost> measure_idle(ProgramOnDisplay& program, ThreadWatch& watch);
    void add_span(const std::string& program, const std::string& prefix, const SpanCost& cost);
    // Each returns a summary line of what it took.
    Result<std::string> measure_start(const MeasuredProgram& program, bool with_idle);
    Result<std::string> measure_connection(const demo::DemoRoot& root, bool with_idle);

    const BenchOptions& options_;
    testing_support::VirtualDisplay& display_;
    const MeasuredPrograms programs_;
    const testing_support::WinePrefix* wine_;
    Figures figures_;
    Progress progress_;
};

}  // namespace velk::bench
