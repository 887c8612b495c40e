#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "running_demo.hpp"
#include "wine_prefix.hpp"

namespace velk::e2e {

// velk.exe and the demo's Windows programs from the Windows build folder, run
// under Wine in one prefix that all tests of this run share: making a prefix
// takes far longer than a test. The stand-ins sit where velk.exe looks for
// WireGuard and icacls.
class WindowsBuild {
public:
    // The build, or why there is none: no Wine, or velk.exe not built.
    static const WindowsBuild* instance();
    static std::string missing_reason();

    static std::filesystem::path velk();
    // velk.exe but for its reader of folder rules, which reads those the icacls stand-in
    // recorded: Wine keeps none, so velk.exe itself refuses every tunnel folder.
    static std::filesystem::path velk_with_recorded_rules();
    const testing_support::WinePrefix& prefix() const { return *prefix_; }

    // The demo root's folders that velk.exe reaches through Windows' own
    // folders, emptied of what an earlier test left in them.
    testing_support::RunningDemo::LinkedFolders fresh_client_folders() const;
    // Makes the prefix trust the demo's certificate authority, the Windows way.
    void trust(const std::filesystem::path& ca_file) const;
    // Asks the window with this title for its UI Automation provider, as a screen reader does
    // when it starts reading a window. False when no such window answered.
    bool read_as_screen_reader(const std::string& window_title) const;

private:
    WindowsBuild();
    void place_stand_ins() const;

    std::unique_ptr<testing_support::WinePrefix> prefix_;
};

}  // namespace velk::e2e
