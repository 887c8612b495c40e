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

}  // namespace

Result<Memory> memory_of(pid_t pid) {
    const auto path = proc(pid) / "smaps_rollup";
    std::ifstream file(path);
    std::optional<double> rss;
    std::optional<double> pss;
    // After the mapping's own line, lines read "Rss:   40132 kB".
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        std::string name;
        double kib = 0;
        if (!(fields >> name >> kib)) continue;
        if (name == "Rss:") rss = kib / 1024;
        if (name == "Pss:") pss = kib / 1024;
    }
    if (!rss || !pss) return failure("cannot read Rss and Pss from " + path.string());
    return Memory{*rss, *pss};
}

Result<ProcessRuns> runs_of(pid_t pid) {
    const auto tasks = proc(pid) / "task";
    std::error_code error;
    ProcessRuns runs;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        // "cpu_ns wait_ns runs"; a thread that ended meanwhile is simply left out.
        std::ifstream file(task.path() / "schedstat");
        ThreadRuns thread;
        long long waited_ns = 0;
        if (file >> thread.cpu_ns >> waited_ns >> thread.runs)
            runs[std::stoi(task.path().filename().string())] = thread;
    }
    if (error || runs.empty()) return failure("cannot read the threads in " + tasks.string());
    return runs;
}

IdleCost idle_cost(const ProcessRuns& before, const ProcessRuns& after,
                   std::chrono::steady_clock::duration span) {
    long long cpu_ns = 0;
    long long runs = 0;
    for (const auto& [thread, counted] : after) {
        const auto earlier = before.find(thread);
        const ThreadRuns start = earlier == before.end() ? ThreadRuns{} : earlier->second;
        cpu_ns += counted.cpu_ns - start.cpu_ns;
        runs += counted.runs - start.runs;
    }
    const double seconds = std::chrono::duration<double>(span).count();
    return {100.0 * static_cast<double>(cpu_ns) / 1e9 / seconds,
            static_cast<double>(runs) / seconds};
}

}  // namespace velk::bench
