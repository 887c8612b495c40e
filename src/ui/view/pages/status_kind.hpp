#pragma once

#include <cstdint>
#include <string_view>

#include "ui/view/theme/colour_role.hpp"

namespace velk {

// What the Home status panel tells the user about the machine's traffic.
enum class StatusKind : std::uint8_t { Unprotected, Protected, Fault };

constexpr std::string_view badge_text(StatusKind kind) {
    switch (kind) {
        case StatusKind::Unprotected:
            return "Not connected";
        case StatusKind::Protected:
            return "Connected";
        case StatusKind::Fault:
            return "Fault";
    }
    return "";
}

constexpr ColourRole panel_colour(StatusKind kind) {
    switch (kind) {
        case StatusKind::Unprotected:
            return ColourRole::Well;
        case StatusKind::Protected:
            return ColourRole::AmberDeep;
        case StatusKind::Fault:
            return ColourRole::FaultDeep;
    }
    return ColourRole::Well;
}

}  // namespace velk
