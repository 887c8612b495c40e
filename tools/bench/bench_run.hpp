#pragma once

#include <string>

#include "bench_options.hpp"
#include "demo_root.hpp"
#include "figures.hpp"
#include "measured_programs.hpp"
#include "platform/result.hpp"
#include "process_usage.hpp"
#include "program_on_display.hpp"
#include "progress.hpp"
#include "virtual_display.hpp"

namespace velk::bench {

// One run's measuring on its display against its demo, and the figures gathered so far.
class BenchRun {
public:
    BenchRun(const BenchOptions& options, testing_support::VirtualDisplay& display,
             demo::DemoRoot root);

    const Figures& figures() const { return figures_; }

    // Every program's starts, the programs taken in turn and each round starting with the
    // next, so a slow spell of the machine falls on all of them.
    Result<void> measure_starts();
    // velk's connections with a paid account made from `voucher`, each from a fresh start.
    Result<void> measure_connections(const std::string& voucher);

private:
    Result<IdleCost> measure_idle(ProgramOnDisplay& program);
    // Each returns a summary line of what it took.
    Result<std::string> measure_start(const MeasuredProgram& program, bool with_idle);
    Result<std::string> measure_connection(bool with_idle);

    const BenchOptions& options_;
    testing_support::VirtualDisplay& display_;
    const demo::DemoRoot root_;
    Figures figures_;
    Progress progress_;
};

}  // namespace velk::bench
