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
#include "test_network.hpp"
#include "virtual_display.hpp"

namespace velk::e2e {

// The display harness and velk's window looks are shared with the benchmark.
using namespace testing_support;

// One test's world: its own Xvfb and demo services, and the real velk
// program started against them, driven through xdotool as a user would.
class Session : public ::testing::Test {
protected:
    enum class WireGuard { StandIns, Real };

    // With real WireGuard, in a test network of the session's own where this
    // host can make one; network() tells.
    explicit Session(WireGuard wireguard = WireGuard::StandIns);
    ~Session() override;

    // Starts velk, with these arguments after its name, and waits for its window.
    bool start_client(const std::vector<std::string>& arguments = {});
    // Waits until `condition` holds, looking again whenever the window is
    // drawn on, a demo or profile file changes, or velk ends. A failed wait
    // reports `what`, saves the screen and shows velk's standard error.
    bool wait_for(const std::string& what, const std::function<bool()>& condition,
                  std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Waits for velk to end; its exit code.
    std::optional<int> client_exit(std::chrono::milliseconds limit = std::chrono::seconds(20));

    QImage screen() const;
    std::optional<VirtualDisplay::SizeHints> window_size_hints() const;
    // Saves the screen for review under the test's name.
    void snapshot(const std::string& step) const;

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
    void xdotool(const std::vector<std::string>& arguments) const;
    void take_file_events();
    std::string client_errors() const;

    testing_support::ScratchFolder scratch_;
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
