#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/app_state.hpp"
#include "ui/view/pages/status_kind.hpp"
#include "ui/view/theme/text_style.hpp"

namespace velk {

// What the Home page shows for a state, worked out without any widget.

struct StatusLook {
    StatusKind kind;
    StyledText title;
    StyledText subtitle;
    bool corner_marks;  // exactly while a tunnel is up

    bool operator==(const StatusLook&) const = default;
};

// The status panel: the first matching case of tunnel up, busy, paid time
// over (paid_until <= now), notice, and plainly not connected.
StatusLook status_look(const AppState& state, std::uint64_t now);

// What assistive technology announces when the status changes: the badge,
// the title unless it is the running clock, and a failure told in the
// subtitle. A tick of the clock changes nothing here.
std::string status_announcement(const StatusLook& look);

// Whole seconds as hours:minutes:seconds, each at least two digits; hours do
// not wrap at a day.
std::string timer_text(std::chrono::steady_clock::duration connected_for);

// The switch is on while a connection clock runs, whether or not the tunnel is
// still held (quitting drops the tunnel first).
bool toggle_on(const AppState& state);
std::string_view toggle_label(bool on);

// The four texts along the bottom of Home, all in the mono_small style.
struct InfoBar {
    StyledText address;
    StyledText protocol;
    StyledText port;
    StyledText throughput;

    bool operator==(const InfoBar&) const = default;
};

InfoBar info_bar(const AppState& state);

}  // namespace velk
