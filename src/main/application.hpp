#pragma once

namespace velk {

// Opens the window and runs the event loop until the update logic ends it.
// Returns the process exit status.
int run_application(int argc, char** argv);

}  // namespace velk
