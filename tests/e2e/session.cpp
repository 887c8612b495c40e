#include "session.hpp"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

namespace velk::e2e {

namespace {

using namespace std::chrono_literals;

std::filesystem::path screenshot_folder() {
    return std::filesystem::path(VELK_E2E_SCREENSHOT_DIR) /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

}  // namespace

Session::Session(WireGuard wireguard, const WindowsBuild* windows, Build windows_program)
    : windows_(windows),
      windows_program_(windows_program),
      network_(wireguard == WireGuard::Real && !testing_support::TestNetwork::missing_requirement()
                   ? std::make_unique<testing_support::TestNetwork>(scratch_.path())
                   : nullptr),
      demo_(scratch_.path() / "demo", network_ ? std::optional(network_->names()) : std::nullopt,
            windows ? windows->fresh_client_folders()
                    : testing_support::RunningDemo::LinkedFolders()),
      display_(scratch_.path() / "xvfb.log") {
    demo_.point_client_at(environment_);
    environment_.set("DISPLAY", display_.name());
    environment_.unset("WAYLAND_DISPLAY");
    environment_.unset("QT_QPA_PLATFORM");
    if (windows_) {
        windows_->trust(demo_.root() / "ca.pem");
        windows_->prefix().enter(environment_);
        environment_.set("VELK_DEMO_ROOT", testing_support::WinePrefix::windows_path(demo_.root()));
    }
    // The profile and the demo's state change as the client works.
    file_events_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    for (const auto& folder : {demo_.root() / "appdata" / "VelkVPN", demo_.root() / "state"})
        watch(folder);
    std::filesystem::remove_all(screenshot_folder());
}

void Session::watch(const std::filesystem::path& folder) {
    inotify_add_watch(file_events_, folder.c_str(),
                      IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE);
}

Session::~Session() {
    client_.reset();
    // Wine's desktop stays on the display of the server's first window: the next session,
    // on a display of its own, needs a new server.
    if (windows_ && !windows_->prefix().wait_for_programs(testing_support::wine_step_limit))
        ADD_FAILURE() << "The Wine prefix's programs did not end after the session";
    close(file_events_);
}

bool Session::start_client(const std::vector<std::string>& arguments) {
    return start_client(windows_ ? windows_program_ : Build::Host, arguments);
}

bool Session::start_client(Build build, const std::vector<std::string>& arguments) {
    if (build == Build::Windows)
        return start(windows_->prefix().command(windows_->velk(), arguments));
    if (build == Build::WindowsWithRecordedRules)
        return start(windows_->prefix().command(windows_->velk_with_recorded_rules(), arguments));
    std::vector<std::string> command{VELK_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return start(command);
}

bool Session::start_installed_client(const std::filesystem::path& windows_program) {
    return start(windows_->prefix().command(windows_program));
}

bool Session::start(const std::vector<std::string>& command) {
    ++clients_started_;
    client_ = std::make_unique<ChildProcess>(
        command, scratch_.path() / ("velk-" + std::to_string(clients_started_) + ".err"));
    window_.reset();
    return wait_for("the velk window", [this] {
        window_ = display_.find_window("velk");
        return window_.has_value();
    });
}

void Session::kill_client() {
    client_.reset();  // killed and reaped
    // The server drops the window of a dead client a moment later; until then
    // it could be taken for the window of the next.
    const unsigned long window = window_.value_or(0);
    window_.reset();
    wait_for("the killed velk's window to go", [&] { return !display_.shows_window(window); });
}

bool Session::wait_for(const std::string& what, const std::function<bool()>& condition,
                       std::optional<std::chrono::milliseconds> given_limit) {
    const std::chrono::milliseconds limit = given_limit.value_or(
        windows_ ? testing_support::wine_step_limit : testing_support::limit_to_finish);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        display_.take_events();
        take_file_events();
        // Read first, so a velk that ends just after the condition was checked is seen again.
        const bool ended = client_ && client_->status();
        if (condition()) return true;
        std::string failure;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (ended)
            failure = "velk ended with status " + std::to_string(*client_->status());
        else if (left <= 0ms)
            failure = "not within " + std::to_string(limit.count()) + " ms";
        if (!failure.empty()) {
            snapshot("failed");
            ADD_FAILURE() << "Waited in vain for " << what << ": " << failure
                          << "\nThe screen is saved in " << screenshot_folder().string()
                          << "\nvelk's standard error:\n"
                          << client_errors() << stand_in_calls();
            return false;
        }
        if (display_.has_taken_in_events()) continue;
        std::array<pollfd, 3> sources{{{display_.event_source(), POLLIN, 0},
                                       {file_events_, POLLIN, 0},
                                       {client_ ? client_->exit_event() : -1, POLLIN, 0}}};
        poll(sources.data(), sources.size(), static_cast<int>(left.count()));
    }
}

std::optional<int> Session::client_exit(std::optional<std::chrono::milliseconds> limit) {
    const bool ended = wait_for(
        "velk to end", [this] { return client_->status().has_value(); }, limit);
    return ended ? client_->status() : std::nullopt;
}

QImage Session::screen() const {
    return window_ ? display_.screenshot(*window_) : QImage();
}

void Session::snapshot(const std::string& step) const {
    snapshot_image(step, screen());
}

void Session::snapshot_image(const std::string& step, const QImage& shot) const {
    if (shot.isNull()) return;
    std::filesystem::create_directories(screenshot_folder());
    shot.save(QString::fromStdString((screenshot_folder() / (step + ".png")).string()));
}

void Session::click(QPoint place) const {
    xdotool({"mousemove", "--window", std::to_string(window_.value_or(0)),
             std::to_string(place.x()), std::to_string(place.y()), "click", "1"});
}

void Session::type(const std::string& text) const {
    xdotool({"type", "--delay", "20", text});
}

void Session::press(const std::string& key) const {
    xdotool({"key", key});
}

void Session::focus_window() const {
    xdotool({"windowfocus", "--sync", std::to_string(window_.value_or(0))});
}

std::optional<VirtualDisplay::SizeHints> Session::window_size_hints() const {
    if (!window_) return std::nullopt;
    return display_.size_hints(*window_);
}

void Session::request_close() const {
    display_.request_close(window_.value_or(0));
}

void Session::xdotool(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(run_to_end(command, limit_to_finish), 0)
        << "xdotool " << arguments.front() << " failed";
}

int Session::file_changes(const std::string& name) {
    take_file_events();
    return file_changes_[name];
}

void Session::take_file_events() {
    alignas(inotify_event) char buffer[4096];
    for (ssize_t size; (size = read(file_events_, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)))
                ++file_changes_[event->name];
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

// Each stand-in's log of calls; the screen-reader stand-in's holds the faults velk told.
std::string Session::stand_in_calls() const {
    std::vector<std::filesystem::path> logs;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(demo_.root() / "state", error))
        if (entry.path().extension() == ".log") logs.push_back(entry.path());
    std::sort(logs.begin(), logs.end());
    std::string text;
    for (const std::filesystem::path& log : logs) {
        std::ifstream file(log);
        text += "\n" + log.filename().string() + ":\n" +
                std::string(std::istreambuf_iterator<char>(file), {});
    }
    return text;
}

std::string Session::client_errors() const {
    std::ifstream file(scratch_.path() / ("velk-" + std::to_string(clients_started_) + ".err"));
    return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace velk::e2e
