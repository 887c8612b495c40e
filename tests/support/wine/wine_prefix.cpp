/*
 * Builds and runs a throw-away Wine prefix for tests. Every method that starts a Wine process
 * first sets the prefix variables through apply on its own ScopedEnvironment, so the process uses
 * this prefix's folder. The constructor boots the prefix and waits for the programs wineboot left
 * running; the destructor stops the prefix's server and deletes the folder. The folder getters
 * only join paths under drive_c, and registry_key turns `reg query` text into values through
 * value_fields.
 */
#include "wine_prefix.hpp"

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "child_process.hpp"
#include "test_limits.hpp"

namespace velk::testing_support {

namespace {

// Debian keeps the 64-bit loader out of PATH.
const std::filesystem::path wine = "/usr/lib/wine/wine64";
const std::filesystem::path wine_server = "/usr/lib/wine/wineserver";

// The variables every run in the prefix gets.
void apply(ScopedEnvironment& environment, const std::filesystem::path& folder) {
    // The prefix is chosen by this variable alone, so a call that starts Wine without apply would
    // not run in this folder.
    environment.set("WINEPREFIX", folder.string());
    environment.set("WINEARCH", "win64");
    environment.set("WINEDEBUG", "-all");
    // No Mono or Gecko: nothing here needs .NET or a browser engine, and the
    // prefix would otherwise offer to install them.
    environment.set("WINEDLLOVERRIDES", "mscoree,mshtml=");
}

// The name, type and data of a value line of `reg query`, "    <name>    <type>    <data>";
// fewer fields for the other lines.
std::vector<std::string> value_fields(std::string_view line) {
    // Example: "    Path    REG_SZ    C:\a    b" gives "Path", "REG_SZ" and "C:\a    b". After two
    // fields the rest of the line is kept whole, so data may itself contain the gap.
    constexpr std::string_view gap = "    ";
    std::vector<std::string> fields;
    // Key names and blank lines are not indented; they give no fields, and registry_key skips
    // them.
    if (!line.starts_with(gap)) return fields;
    line.remove_prefix(gap.size());
    for (size_t end; fields.size() < 2 && (end = line.find(gap)) != std::string_view::npos;) {
        fields.emplace_back(line.substr(0, end));
        line.remove_prefix(end + gap.size());
    }
    fields.emplace_back(line);
    return fields;
}

}  // namespace

std::optional<std::string> WinePrefix::missing_requirement() {
    if (!std::filesystem::exists(wine) || !std::filesystem::exists(wine_server))
        return "Wine (" + wine.string() + ") is not installed; scripts/setup installs it";
    return std::nullopt;
}

WinePrefix::WinePrefix(std::filesystem::path folder) : folder_(std::move(folder)) {
    // Clearing first keeps a folder left by an earlier run from carrying its state into this
    // prefix.
    std::filesystem::remove_all(folder_);
    ScopedEnvironment environment;
    apply(environment, folder_);
    // Without a display wineboot shows no dialogs.
    environment.unset("DISPLAY");
    // A failed boot throws, so a WinePrefix object only exists for a prefix that booted.
    if (run_to_end({wine.string(), "wineboot", "--init"}, wine_boot_limit) != 0)
        throw std::runtime_error("wineboot could not make a prefix in " + folder_.string());
    // wineboot returns while programs it started still set the prefix up; a program started
    // meanwhile may not be found ("ShellExecuteEx failed").
    if (!wait_for_programs(wine_boot_limit))
        throw std::runtime_error("the set-up of the Wine prefix in " + folder_.string() +
                                 " did not end");
}

WinePrefix::~WinePrefix() {
    ScopedEnvironment environment;
    apply(environment, folder_);
    // The server is stopped before the folder is removed. Its -k option ends the prefix's
    // programs, so none of them still runs in the folder when it is deleted.
    run_to_end({wine_server.string(), "-k"}, wine_program_limit);
    std::filesystem::remove_all(folder_);
}

std::filesystem::path WinePrefix::roaming_app_data() const {
    // The prefix's one user is this host's user, whatever the name.
    for (const auto& entry : std::filesystem::directory_iterator(system_drive() / "users")) {
        // Directory order is unspecified, so if there are several users besides Public, any of
        // them may be returned.
        if (entry.path().filename() != "Public") return entry.path() / "AppData/Roaming";
    }
    throw std::runtime_error("the Wine prefix has no user folder");
}

std::filesystem::path WinePrefix::program_data() const {
    return system_drive() / "ProgramData";
}

std::filesystem::path WinePrefix::program_files() const {
    return system_drive() / "Program Files";
}

std::filesystem::path WinePrefix::system_drive() const {
    return folder_ / "drive_c";
}

std::filesystem::path WinePrefix::windows_folder() const {
    return system_drive() / "windows";
}

std::filesystem::path WinePrefix::system_folder() const {
    return windows_folder() / "system32";
}

void WinePrefix::enter(ScopedEnvironment& environment) const {
    apply(environment, folder_);
}

std::vector<std::string> WinePrefix::command(const std::filesystem::path& program,
                                             const std::vector<std::string>& arguments) const {
    // Only the words are built here. The caller must enter() the prefix in its environment for
    // them to run in this prefix.
    std::vector<std::string> words{wine.string(), program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return words;
}

std::optional<int> WinePrefix::run(const std::filesystem::path& program,
                                   const std::vector<std::string>& arguments) const {
    ScopedEnvironment environment;
    apply(environment, folder_);
    return run_to_end(command(program, arguments), wine_program_limit);
}

bool WinePrefix::keep_server_running() const {
    ScopedEnvironment environment;
    apply(environment, folder_);
    return run_to_end({wine_server.string(), "-p"}, wine_program_limit) == 0;
}

bool WinePrefix::wait_for_programs(std::chrono::milliseconds limit) const {
    ScopedEnvironment environment;
    apply(environment, folder_);
    return run_to_end({wine_server.string(), "-w"}, limit) == 0;
}

std::optional<std::map<std::string, WinePrefix::RegistryValue>> WinePrefix::registry_key(
    const std::string& key) const {
    ScopedEnvironment environment;
    apply(environment, folder_);
    // run_for_output gives nothing when the limit passed, which is an error here. A non-zero
    // status means the key is absent.
    const auto query = run_for_output({wine.string(), "reg", "query", key}, wine_program_limit);
    if (!query) throw std::runtime_error("reg query " + key + " did not finish in time");
    if (query->status != 0) return std::nullopt;
    std::map<std::string, RegistryValue> values;
    std::istringstream lines(query->output);
    for (std::string line; std::getline(lines, line);) {
        // The output has CRLF line ends; without this, the CR would end up in the last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only three-field lines are values. If a name repeats, the last line's value is kept.
        if (const auto fields = value_fields(line); fields.size() == 3)
            values[fields[0]] = {fields[1], fields[2]};
    }
    return values;
}

std::string WinePrefix::windows_path(const std::filesystem::path& host_path) {
    // Wine names the host's root Z:, so /tmp/a/../b becomes Z:\tmp\b.
    std::string path = "Z:" + std::filesystem::absolute(host_path).lexically_normal().string();
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

}  // namespace velk::testing_support
