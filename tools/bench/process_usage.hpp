#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/result.hpp"

namespace velk::bench {

// Resident and proportional set sizes, and the highest resident size so far, in MiB.
struct Memory {
    double rss = 0;
    double pss = 0;
    double peak_rss = 0;
};

// From /proc/<pid>/smaps_rollup and /proc/<pid>/status.
Result<Memory> memory_of(pid_t pid);

// Whether `pid` is the process of `program`, not a launcher that handed it on.
Result<void> check_runs(pid_t pid, const std::filesystem::path& program);

// What the scheduler counted for one thread: time on a CPU, and the times it went to sleep
// of its own accord, each ended by a wakeup. (The times it was put on a CPU would count
// preemptions and yields as well, which a loaded machine multiplies.)
struct ThreadRuns {
    std::string name;
    long long cpu_ns = 0;
    long long sleeps = 0;
};
using ProcessRuns = std::map<pid_t, ThreadRuns>;

// Every thread's name and counts from /proc/<pid>/task/*/{comm,schedstat,status}; the first
// thread is named "main".
Result<ProcessRuns> runs_of(pid_t pid);

// Readings of one process taken again and again: a thread that ends between two of them
// keeps its last counts, so what it did before ending is not lost with it.
class ThreadWatch {
public:
    explicit ThreadWatch(pid_t pid) : pid_(pid) {}
    // Reads the threads again; the threads now running.
    Result<std::set<pid_t>> read();
    // Every thread seen so far with its latest counts.
    const ProcessRuns& seen() const { return seen_; }

private:
    pid_t pid_;
    ProcessRuns seen_;
};

// What a process cost over a span between two readings, in all and by thread name.
struct SpanCost {
    double cpu_ms = 0;
    long long wakeups = 0;
    double cpu_percent = 0;  // of one core
    double wakeups_per_second = 0;
    std::map<std::string, long long> wakeups_by_thread;
};

// Threads started in between count whole; threads missing from `after` count nothing.
SpanCost span_cost(const ProcessRuns& before, const ProcessRuns& after,
                   std::chrono::steady_clock::duration span);

}  // namespace velk::bench
