#pragma once

#include "ui/app_state.hpp"
#include "ui/task.hpp"

namespace velk {

struct Boot {
    AppState state;
    Task task;
};

// The initial state (busy, since the status check starts at once) and the
// start-up work: the tunnel status check, then loading the profile.
Boot boot();

}  // namespace velk
