#pragma once

#include "platform/result.hpp"

namespace velk {

// Keeps the elevated process from loading a library out of a folder a user can
// write to: on Windows libraries loaded on demand come only from the
// program's own folder and the system folder, never from the current folder
// or PATH, and a program search skips the current folder. Call it first, before
// anything can load a library. Nothing to do here.
Result<void> restrict_library_search();

}  // namespace velk
