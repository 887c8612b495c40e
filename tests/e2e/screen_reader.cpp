#include "screen_reader.hpp"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "test_limits.hpp"

namespace velk::e2e {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        if (access((folders.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

void write_file(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Waits until `source` is readable; false at the deadline.
bool readable(int source, std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd event{source, POLLIN, 0};
    return left > 0ms && poll(&event, 1, static_cast<int>(left.count())) > 0;
}

// The first line a program writes, such as the address dbus-daemon prints.
std::string first_line(int output) {
    const auto deadline =
        std::chrono::steady_clock::now() + testing_support::screen_reader_start_limit;
    std::string line;
    for (char c = 0; readable(output, deadline) && read(output, &c, 1) == 1; line += c) {
        if (c == '\n') return line;
    }
    throw std::runtime_error("no line from the program within " +
                             std::to_string(testing_support::screen_reader_start_limit.count()) +
                             " ms");
}

// Waits until the program that makes `path` has made it.
void await_creation(const fs::path& path) {
    const int events = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    inotify_add_watch(events, path.parent_path().c_str(), IN_CREATE | IN_MOVED_TO);
    const auto deadline =
        std::chrono::steady_clock::now() + testing_support::screen_reader_start_limit;
    alignas(inotify_event) char buffer[4096];
    bool made = fs::exists(path);
    while (!made && readable(events, deadline)) {
        while (read(events, buffer, sizeof buffer) > 0) {
        }
        made = fs::exists(path);
    }
    close(events);
    if (!made) throw std::runtime_error(path.string() + " was not made within its limit");
}

// speech-dispatcher's generic module runs this for each text; the null ALSA
// device stands in for a sound card, which the module opens even unused.
void write_speech_configuration(const fs::path& folder, const fs::path& speech_file) {
    write_file(folder / "speechd.conf",
               "AddModule \"capture\" \"sd_generic\" \"capture.conf\"\n"
               "DefaultModule capture\n"
               "LanguageDefaultModule \"en\" \"capture\"\n"
               "AudioOutputMethod \"alsa\"\n"
               "AudioALSADevice \"null\"\n");
    write_file(folder / "modules" / "capture.conf",
               "GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >> " + speech_file.string() +
                   "\"\n"
                   "GenericLanguage \"en\" \"en\" \"utf-8\"\n"
                   "AddVoice \"en\" \"MALE1\" \"capture\"\n"
                   "DefaultVoice \"capture\"\n");
}

}  // namespace

std::optional<std::string> ScreenReader::missing_requirement() {
    for (const char* program : {"orca", "speech-dispatcher", "dbus-daemon", "unshare"}) {
        if (!on_path(program)) return std::string(program) + " is not installed";
    }
    return std::nullopt;
}

ScreenReader::ScreenReader(const fs::path& folder, testing_support::ScopedEnvironment& environment)
    : folder_(folder), speech_folder_(folder / "speech") {
    fs::create_directories(speech_folder_);
    const fs::path runtime = folder / "runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    // Everything the bus, Orca and their helpers keep goes to the folder.
    environment.set("XDG_RUNTIME_DIR", runtime.string());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        environment.set(name, (folder / name).string());
    environment.set("GSETTINGS_BACKEND", "memory");
    // Qt reports to the AT-SPI bus without asking whether a screen reader runs.
    environment.set("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");

    bus_ = std::make_unique<testing_support::ChildProcess>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--print-address=1"},
        folder / "dbus.err", true);
    environment.set("DBUS_SESSION_BUS_ADDRESS", first_line(bus_->output()));

    // Where a speech-dispatcher that Orca starts itself would look as well.
    const fs::path configuration = folder / "XDG_CONFIG_HOME" / "speech-dispatcher";
    write_speech_configuration(configuration, speech_folder_ / "spoken.txt");
    const fs::path socket = runtime / "speechd.sock";
    speech_ = std::make_unique<testing_support::ChildProcess>(
        std::vector<std::string>{"speech-dispatcher", "--run-single", "--timeout", "0",
                                 "--config-dir", configuration.string(), "--log-dir",
                                 folder.string(), "--communication-method", "unix_socket",
                                 "--socket-path", socket.string()},
        folder / "speech-dispatcher.err");
    environment.set("SPEECHD_ADDRESS", "unix_socket:" + socket.string());
    await_creation(socket);

    fs::create_directories(folder / "orca");
    // Orca refuses to start beside another of the same user, anywhere on the host, and
    // --replace would end that one; in a process namespace of its own it sees none. It
    // ends with the unshare process that the test ends.
    orca_ = std::make_unique<testing_support::ChildProcess>(
        std::vector<std::string>{"unshare", "--pid", "--fork", "--mount-proc", "--kill-child",
                                 "orca", "--user-prefs", (folder / "orca").string()},
        folder / "orca.err");
}

ScreenReader::~ScreenReader() {
    orca_.reset();
    speech_.reset();
    bus_.reset();
}

std::vector<std::string> ScreenReader::spoken() const {
    std::ifstream file(speech_folder_ / "spoken.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

}  // namespace velk::e2e
