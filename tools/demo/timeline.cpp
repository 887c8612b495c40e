#include "timeline.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace velk::demo {

void record_moment(const std::filesystem::path& timeline, Moment moment, std::string_view what) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const std::string line = std::to_string(std::chrono::nanoseconds(now).count()) +
                             (moment == Moment::Begin ? " begin " : " end ") + std::string(what) +
                             "\n";
    // One write to a file opened for appending keeps the lines of separate processes whole.
    const int file = open(timeline.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) return;
    static_cast<void>(write(file, line.data(), line.size()));
    close(file);
}

}  // namespace velk::demo
