#pragma once

#include <string_view>

namespace velk {

// The version the App info page and the Settings page show.
inline constexpr std::string_view app_version = "0.1.0";

// The port forwarding switch as its chip reads, on Settings and on its own page.
constexpr std::string_view on_off_label(bool on) {
    return on ? "On" : "Off";
}

}  // namespace velk
