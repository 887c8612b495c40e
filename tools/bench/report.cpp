#include "report.hpp"

#include <array>
#include <chrono>
#include <optional>
#include <string_view>

#include "connection_steps.hpp"
#include "measured_programs.hpp"
#include "number_text.hpp"
#include "unavoidable_parts.hpp"

namespace velk::bench {

namespace {

// One metric of every program, with velk's target where it has one.
struct Row {
    std::string_view label;
    std::string_view metric;
    int decimals;
    std::optional<double> most_times_libraries;  // velk ÷ baseline+libraries at most
    std::optional<double> most;                  // velk's own median at most
};

constexpr std::array<Row, 14> start_rows{{
    {"start → window mapped, ms", "mapped_ms", 1, {}, {}},
    {"start → first paint, ms", "paint_ms", 1, 1.05, {}},
    {"RSS, MiB", "rss_mib", 1, 1.05, {}},
    {"Pss, MiB", "pss_mib", 1, {}, {}},
    {"peak RSS, MiB", "peak_rss_mib", 1, {}, {}},
    {"threads at RSS reading", "threads_settled", 0, {}, {}},
    {"early: CPU, ms", "early_cpu_ms", 1, {}, {}},
    {"early: wakeups", "early_wakeups", 0, {}, {}},
    {"idle from, s after paint", "idle_from_s", 1, {}, {}},
    {"threads when idle", "threads_idle", 0, {}, {}},
    {"idle CPU, % of a core", "idle_cpu_percent", 3, {}, {}},
    {"idle wakeups/s", "idle_wakeups_per_s", 1, {}, {}},
    {"idle wakeups", "idle_wakeups", 0, {}, {}},
    {"close → exit, ms", "close_ms", 1, {}, 50.0},
}};

constexpr size_t label_width = 27;
constexpr size_t cell_width = 24;
constexpr size_t ratio_width = 8;

// Pads to a width in characters; the labels hold arrows and dashes of several bytes.
std::string padded(std::string text, size_t width) {
    size_t characters = 0;
    for (const unsigned char byte : text) characters += (byte & 0xC0) != 0x80 ? 1 : 0;
    if (characters < width) text.append(width - characters, ' ');
    return text;
}

std::string cell(const std::optional<Spread>& spread, int decimals) {
    if (!spread) return "–";
    return number_text(spread->median, decimals) + " (" + number_text(spread->min, decimals) + "–" +
           number_text(spread->max, decimals) + ")";
}

std::optional<double> ratio(const std::optional<Spread>& part, const std::optional<Spread>& whole) {
    if (!part || !whole || whole->median == 0) return std::nullopt;
    return part->median / whole->median;
}

std::string ratio_text(std::optional<double> value) {
    return value ? number_text(*value, 2) + "×" : "–";
}

std::string verdict(bool met) {
    return met ? " met" : " MISSED";
}

std::string target(const Row& row, const std::optional<Spread>& velk,
                   std::optional<double> to_libraries) {
    if (row.most_times_libraries && to_libraries)
        return "≤ " + number_text(*row.most_times_libraries, 2) + "×" +
               verdict(*to_libraries <= *row.most_times_libraries);
    if (row.most && velk)
        return "≤ " + number_text(*row.most, 0) + verdict(velk->median <= *row.most);
    return "";
}

std::string seconds_text(std::chrono::milliseconds span) {
    return number_text(std::chrono::duration<double>(span).count());
}

// Over how long, and in how many of `runs`, idle CPU was measured.
std::string idle_note(const BenchOptions& options, int runs) {
    const int measured = std::min(options.idle_runs, runs);
    if (measured == 0) return "idle not measured.\n";
    return "idle over " + seconds_text(options.idle) + " s in " + std::to_string(measured) +
           " of them.\n";
}

// What was started, and how the spans of a start are told apart.
std::string programs_note(const BenchOptions& options) {
    std::string text;
    if (!options.windows.empty())
        text += "Programs: velk.exe and the baselines of " + options.windows.string() +
                " under Wine (wine64), in a prefix of their own whose server stays up between\n"
                "starts, after one unmeasured start of each.\n";
    return text + "Early: the first " + seconds_text(options.early) +
           " s after the first paint. Idle: from when, after that, no thread has started\n"
           "or ended for " +
           seconds_text(options.settle) + " s (start-up work handed to other threads is over).\n";
}

// Each program's wakeups by thread, the first thread being "main": medians over the starts
// that measured idle and saw that thread.
std::string thread_table(const Figures& figures) {
    std::string text;
    for (const std::string& program : program_names) {
        for (const std::string_view span : {"early", "idle"}) {
            const std::string prefix = std::string(span) + "_wakeups_of:";
            std::string line;
            for (const std::string& metric : figures.metrics(program, prefix)) {
                const double wakeups = figures.spread(program, metric)->median;
                if (wakeups == 0) continue;
                line += (line.empty() ? "" : ", ") + metric.substr(prefix.size()) + " " +
                        number_text(wakeups, 0);
            }
            if (figures.spread(program, std::string(span) + "_wakeups"))
                text += "  " + program + ", " + std::string(span) + ": " +
                        (line.empty() ? "none" : line) + "\n";
        }
    }
    return text.empty()
               ? text
               : "\nWakeups by thread name, medians of the starts that had such a thread:\n" + text;
}

std::string start_table(const Figures& figures, const BenchOptions& options) {
    std::string text = programs_note(options) + "Side by side: median (min–max) of " +
                       std::to_string(options.starts) + " starts each, taken in turn; " +
                       idle_note(options, options.starts);
    text += padded("", label_width);
    for (const std::string& program : program_names) text += padded(program, cell_width);
    text += padded("÷bare", ratio_width) + padded("÷libs", ratio_width) + "target\n";
    for (const Row& row : start_rows) {
        std::string line = padded(std::string(row.label), label_width);
        for (const std::string& program : program_names)
            line += padded(cell(figures.spread(program, std::string(row.metric)), row.decimals),
                           cell_width);
        const auto velk = figures.spread(velk_name, std::string(row.metric));
        const auto to_bare =
            ratio(velk, figures.spread(bare_baseline_name, std::string(row.metric)));
        const auto to_libraries =
            ratio(velk, figures.spread(libraries_baseline_name, std::string(row.metric)));
        line += padded(ratio_text(to_bare), ratio_width) +
                padded(ratio_text(to_libraries), ratio_width) + target(row, velk, to_libraries);
        while (line.ends_with(' ')) line.pop_back();
        text += line + "\n";
    }
    return text + thread_table(figures);
}

std::string connected_table(const Figures& figures, const BenchOptions& options) {
    std::string text = "\nvelk connected: " + std::to_string(options.connects) +
                       " connections, each from a fresh start; " +
                       idle_note(options, options.connects);
    const auto idle = figures.spread(velk_name, "connected_idle_cpu_percent");
    const auto to_libraries =
        ratio(idle, figures.spread(libraries_baseline_name, "idle_cpu_percent"));
    text += padded("idle CPU, % of a core", label_width) + padded(cell(idle, 3), cell_width) +
            "÷ baseline+libraries idle: " + ratio_text(to_libraries);
    if (to_libraries) text += ", target ≤ 1×" + verdict(*to_libraries <= 1);
    text += '\n';
    text += padded("wakeups/s", label_width) +
            cell(figures.spread(velk_name, "connected_wakeups_per_s"), 1) + "\n";

    const auto total = figures.spread(velk_name, "connect_ms");
    double unavoidable = 0;
    std::string parts;
    for (const UnavoidablePart& part : unavoidable_parts) {
        const auto spread = figures.spread(velk_name, std::string(part.metric));
        if (!spread) return text;
        unavoidable += part.times * spread->median;
        parts += "\n  " + padded(std::string(part.metric), 32) + cell(spread, 1) +
                 (part.times > 1 ? ", " + std::to_string(part.times) + " times" : "");
    }
    text += "\nconnection, toggle press → connected panel, ms: " + cell(total, 1) + "\n";
    for (const ConnectionStep& step : connection_steps)
        text +=
            "  " + padded(std::string(step.name), 14) +
            padded(cell(figures.spread(velk_name, "connect_" + std::string(step.name) + "_ms"), 1),
                   cell_width) +
            "ends when " + std::string(step.ends_when) + "\n";
    text += "unavoidable parts, ms, each timed on its own beside each connection:" + parts +
            "\n  in all " + number_text(unavoidable, 1) + " ms; the connection takes " +
            ratio_text(ratio(total, Spread{unavoidable, unavoidable, unavoidable}));
    if (total) text += ", target ≤ 1.2×" + verdict(total->median <= 1.2 * unavoidable);
    return text + "\n";
}

}  // namespace

std::string report(const Figures& figures, const BenchOptions& options) {
    std::string text = start_table(figures, options);
    if (options.connects > 0) text += connected_table(figures, options);
    return text;
}

}  // namespace velk::bench
