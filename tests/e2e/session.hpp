#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "child_process.hpp"
#include "running_demo.hpp"
#include "scoped_environment.hpp"
#include "scratch_folder.hpp"
#include "test_limits.hpp"
#include "test_network.hpp"
#include "virtual_display.hpp"
#include "windows_build.hpp"

namespace velk::e2e {

// The display harness and velk's window looks are shared with the benchmark.
using namespace testing_support;

// One test's world: its own Xvfb and demo services, and the real velk
// program started against them, driven through xdotool as a user would.
class Session : public ::testing::Test {
protected:
    enum class WireGuard { StandIns, Real };
    // The development host's velk; velk.exe; or velk.exe with the folder rules
    // the icacls stand-in recorded, as Wine keeps none.
    enum class Build { Host, Windows, WindowsWithRecordedRules };

    // With real WireGuard, in a test network of the session's own where this
    // host can make one; network() tells. With a Windows build, velk.exe (or
    // the program `windows_program` names) runs under Wine against the same
    // demo.
    explicit Session(WireGuard wireguard = WireGuard::StandIns,
                     const WindowsBuild* windows = nullptr, Build windows_program = Build::Windows);
    ~Session() override;

    // Starts velk, with these arguments after its name, and waits for its
    // window: the session's Windows program when it has a Windows build, else
    // the development host's.
    bool start_client(const std::vector<std::string>& arguments = {});
    // The same with the build chosen, to compare the two in one session.
    bool start_client(Build build, const std::vector<std::string>& arguments = {});
    // Starts this Windows program as velk under Wine: velk.exe where a setup program put it.
    bool start_installed_client(const std::filesystem::path& windows_program);
    // Waits until `condition` holds, looking again whenever the window is
    // drawn on, a demo or profile file changes, or velk ends. A failed wait
    // reports `what`, saves the screen and shows velk's standard error and
    // the stand-ins' calls.
    // Without a limit, the session's own: longer under Wine, which is slower
    // to start programs and draw.
    bool wait_for(const std::string& what, const std::function<bool()>& condition,
                  std::optional<std::chrono::milliseconds> limit = std::nullopt);
    // Waits for velk to end; its exit code.
    std::optional<int> client_exit(std::optional<std::chrono::milliseconds> limit = std::nullopt);

    QImage screen() const;
    std::optional<VirtualDisplay::SizeHints> window_size_hints() const;
    // Saves the screen for review under the test's name.
    void snapshot(const std::string& step) const;
    void snapshot_image(const std::string& step, const QImage& shot) const;

    void click(QPoint place) const;
    void type(const std::string& text) const;
    void press(const std::string& key) const;
    // Gives velk's window the keyboard, as a window manager does for a new
    // window; there is none on the virtual display.
    void focus_window() const;
    void request_close() const;
    // Ends velk at once, as a crash would, and waits for its window to go.
    void kill_client();

    const testing_support::RunningDemo& demo() const { return demo_; }
    const testing_support::TestNetwork* network() const { return network_.get(); }
    // How often a file in the profile or demo state folder was written or
    // replaced so far.
    int file_changes(const std::string& name);
    // wait_for looks again whenever a file in this folder is written too.
    void watch(const std::filesystem::path& folder);

private:
    bool start(const std::vector<std::string>& command);
    void xdotool(const std::vector<std::string>& arguments) const;
    void take_file_events();
    std::string client_errors() const;
    std::string stand_in_calls() const;

    testing_support::ScratchFolder scratch_;
    const WindowsBuild* windows_;
    Build windows_program_;
    // Before the demo, so the demo's daemons end before their network goes.
    std::unique_ptr<testing_support::TestNetwork> network_;
    testing_support::RunningDemo demo_;
    VirtualDisplay display_;
    testing_support::ScopedEnvironment environment_;
    int file_events_ = -1;
    std::map<std::string, int> file_changes_;
    std::unique_ptr<ChildProcess> client_;
    std::optional<unsigned long> window_;
    int clients_started_ = 0;
};

}  // namespace velk::e2e
