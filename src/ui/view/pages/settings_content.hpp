#pragma once

#include <string_view>

#include "ui/app_version.hpp"

namespace velk {

// The port forwarding switch as its chip reads, on Settings and on its own page.
constexpr std::string_view on_off_label(bool on) {
    return on ? "On" : "Off";
}

}  // namespace velk
