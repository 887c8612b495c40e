#pragma once

#include <cstdint>
#include <string_view>

namespace velk {

// How an announcement stands to the ones before it, which tells a screen reader what it may
// drop when they come faster than it speaks.
enum class AnnouncementKind {
    // The status now: a newer one makes an older one that is still waiting moot.
    Status,
    // The outcome of something the user asked for: every one is said.
    Result,
};

// Hands `text` (UTF-8) to the system's screen readers as a notification from the window whose
// native handle is `window`: on Windows a UI Automation notification, where the system has them
// (Windows 10 1709 and later). True when the system took it; elsewhere it never does, as Qt's
// own events reach the screen reader.
bool notify_screen_readers(std::uintptr_t window, std::string_view text, AnnouncementKind kind);

}  // namespace velk
