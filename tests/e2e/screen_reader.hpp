#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "scoped_environment.hpp"

namespace velk::e2e {

// Orca, Debian's screen reader, in a D-Bus session of its own with the AT-SPI
// bus, listening on the display that DISPLAY names. What it says reaches
// speech-dispatcher as it would for a user; an output module writes each text
// as a line of a file instead of speaking it.
class ScreenReader {
public:
    // What this host lacks to run one, if anything.
    static std::optional<std::string> missing_requirement();

    // Starts the bus, speech-dispatcher and Orca in `folder`, and points the
    // environment, and with it every program the test starts later, at the
    // bus. Orca is ready once it has said "Screen reader on.".
    ScreenReader(const std::filesystem::path& folder,
                 testing_support::ScopedEnvironment& environment);
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;
    ~ScreenReader();

    // Where the speech file is written, to watch for changes.
    const std::filesystem::path& speech_folder() const { return speech_folder_; }
    // Everything said so far, one text a line.
    std::vector<std::string> spoken() const;

private:
    std::filesystem::path folder_;
    std::filesystem::path speech_folder_;
    std::unique_ptr<testing_support::ChildProcess> bus_;
    std::unique_ptr<testing_support::ChildProcess> speech_;
    std::unique_ptr<testing_support::ChildProcess> orca_;
};

}  // namespace velk::e2e
