#include "platform/open_url.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace velk {

namespace {

class SpawnActions {
public:
    SpawnActions() { ready_ = posix_spawn_file_actions_init(&actions_) == 0; }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    ~SpawnActions() {
        if (ready_) posix_spawn_file_actions_destroy(&actions_);
    }

    // The opener's chatter must not reach this program's console.
    bool silence_standard_streams() {
        if (!ready_) return false;
        for (const int stream : {0, 1, 2}) {
            const int flags = stream == 0 ? O_RDONLY : O_WRONLY;
            if (posix_spawn_file_actions_addopen(&actions_, stream, "/dev/null", flags, 0) != 0)
                return false;
        }
        return true;
    }
    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
    bool ready_ = false;
};

}  // namespace

bool open_url(const std::string& url) {
    SpawnActions actions;
    if (!actions.silence_standard_streams()) return false;
    char program[] = "xdg-open";
    std::string argument = url;
    char* const argv[] = {program, argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, actions.get(), nullptr, argv, environ) != 0) return false;
    // Nobody waits for the opener, but its exit must still be collected so it
    // does not linger as a zombie for the rest of the run.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

}  // namespace velk
