#pragma once

namespace velk {

// Opens the window and runs the event loop until the update logic ends it,
// then ends the process with the loop's status.
[[noreturn]] void run_application();

}  // namespace velk
