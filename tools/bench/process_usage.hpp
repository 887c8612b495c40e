#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>

#include "platform/result.hpp"

namespace velk::bench {

// Resident and proportional set sizes, in MiB.
struct Memory {
    double rss = 0;
    double pss = 0;
};

// From /proc/<pid>/smaps_rollup.
Result<Memory> memory_of(pid_t pid);

// What the scheduler counted for one thread: time on a CPU and the times it was put on one.
struct ThreadRuns {
    long long cpu_ns = 0;
    long long runs = 0;
};
using ProcessRuns = std::map<pid_t, ThreadRuns>;

// Every thread's counts from /proc/<pid>/task/*/schedstat.
Result<ProcessRuns> runs_of(pid_t pid);

// What a process cost while it sat idle between two readings `span` apart.
struct IdleCost {
    double cpu_percent = 0;  // of one core
    double wakeups_per_second = 0;
};

// Threads started in between count whole; the counts of threads that ended in between are
// lost with them.
IdleCost idle_cost(const ProcessRuns& before, const ProcessRuns& after,
                   std::chrono::steady_clock::duration span);

}  // namespace velk::bench
