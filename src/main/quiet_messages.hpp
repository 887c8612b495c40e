#pragma once

namespace velk {

// Keeps Qt's own warnings off the console. A fatal toolkit failure (no display,
// no platform plugin) ends the process with one "Error: ..." line and status 1
// instead of an abort.
void install_quiet_message_handler();

}  // namespace velk
