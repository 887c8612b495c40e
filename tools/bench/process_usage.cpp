/*
 * Reads what Linux's /proc reports of one process: its memory, its threads' CPU time and voluntary
 * sleeps, and the name it runs under. runs_of gathers every thread's counts at one moment.
 * ThreadWatch keeps the latest counts of each thread ever read, so a thread that ends between
 * readings is not lost. span_cost subtracts two readings into the cost of the span between them,
 * while memory_of and check_runs each read single files on their own.
 */
#include "process_usage.hpp"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace velk::bench {

namespace {

std::filesystem::path proc(pid_t pid) {
    return std::filesystem::path("/proc") / std::to_string(pid);
}

// The value in KiB of each named line of a /proc file, as MiB; lines read "Rss:   40132 kB".
std::map<std::string, double> mib_lines(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::map<std::string, double> values;
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        std::string name;
        double kib = 0;
        // Lines with no number after the name are left out, and names keep their colon. Example:
        // "Rss: 40132 kB" gives 40132 / 1024, about 39.19 MiB.
        if (fields >> name >> kib) values[name] = kib / 1024;
    }
    return values;
}

// One thread's counts from its folder, /proc/<pid>/task/<tid>.
std::optional<ThreadRuns> thread_runs(const std::filesystem::path& task) {
    ThreadRuns thread;
    // schedstat reads "cpu_ns wait_ns runs".
    std::ifstream counts(task / "schedstat");
    std::ifstream name(task / "comm");
    // Only the first field of schedstat, the CPU time, is read; a thread whose files went away as
    // it ended fails here.
    if (!(counts >> thread.cpu_ns) || !std::getline(name, thread.name)) return std::nullopt;
    std::ifstream status(task / "status");
    for (std::string line; std::getline(status, line);) {
        std::istringstream fields(line);
        std::string field;
        // The voluntary switch count stands for the sleeps; a status without it leaves the thread
        // out.
        if (fields >> field && field == "voluntary_ctxt_switches:" && fields >> thread.sleeps)
            return thread;
    }
    return std::nullopt;
}

}  // namespace

Result<Memory> memory_of(pid_t pid) {
    const auto rollup = mib_lines(proc(pid) / "smaps_rollup");
    const auto status = mib_lines(proc(pid) / "status");
    if (!rollup.contains("Rss:") || !rollup.contains("Pss:") || !status.contains("VmHWM:"))
        return failure("cannot read Rss, Pss and VmHWM of process " + std::to_string(pid));
    return Memory{rollup.at("Rss:"), rollup.at("Pss:"), status.at("VmHWM:")};
}

Result<ProcessRuns> runs_of(pid_t pid) {
    const auto tasks = proc(pid) / "task";
    std::error_code error;
    ProcessRuns runs;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        // A thread that ended meanwhile is simply left out.
        const auto thread = thread_runs(task.path());
        if (!thread) continue;
        // The folder names under task are the thread ids.
        const pid_t id = std::stoi(task.path().filename().string());
        runs[id] = *thread;
        // Told apart by name: under Wine the threads a program starts bear its name too.
        if (id == pid) runs[id].name = "main";
    }
    // A task folder that cannot be listed, or has no readable thread, is a failure, not an empty
    // reading.
    if (error || runs.empty()) return failure("cannot read the threads in " + tasks.string());
    return runs;
}

Result<void> check_runs(pid_t pid, const std::filesystem::path& program) {
    // The kernel keeps 15 bytes of a name; Wine names its process after the Windows program.
    const std::string expected = program.filename().string().substr(0, 15);
    std::ifstream file(proc(pid) / "comm");
    std::string name;
    std::getline(file, name);
    if (name != expected)
        return failure("process " + std::to_string(pid) + " is " + name + ", not " +
                       program.filename().string());
    return {};
}

Result<std::set<pid_t>> ThreadWatch::read() {
    const auto now = runs_of(pid_);
    if (!now) return failure(now.error());
    std::set<pid_t> running;
    for (const auto& [thread, counted] : *now) {
        // Each thread's counts replace its earlier ones; threads missing from this reading keep
        // their last counts in seen_.
        seen_[thread] = counted;
        running.insert(thread);
    }
    return running;
}

SpanCost span_cost(const ProcessRuns& before, const ProcessRuns& after,
                   std::chrono::steady_clock::duration span) {
    SpanCost cost;
    long long cpu_ns = 0;
    for (const auto& [thread, counted] : after) {
        const auto earlier = before.find(thread);
        const ThreadRuns start = earlier == before.end() ? ThreadRuns{} : earlier->second;
        cpu_ns += counted.cpu_ns - start.cpu_ns;
        cost.wakeups += counted.sleeps - start.sleeps;
        // Threads that share a name add into one entry.
        cost.wakeups_by_thread[counted.name] += counted.sleeps - start.sleeps;
    }
    const double seconds = std::chrono::duration<double>(span).count();
    cost.cpu_ms = static_cast<double>(cpu_ns) / 1e6;
    // Milliseconds over seconds, divided by 10 to make a percentage of one core: 500 ms over 2 s
    // gives 25.
    cost.cpu_percent = cost.cpu_ms / 10 / seconds;
    cost.wakeups_per_second = static_cast<double>(cost.wakeups) / seconds;
    return cost;
}

}  // namespace velk::bench
