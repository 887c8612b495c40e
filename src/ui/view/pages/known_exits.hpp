#pragma once

#include <array>
#include <string_view>

#include "ui/app_state.hpp"

namespace velk {

// One row of the exit list. Shown only: every tunnel goes to the exit that the
// deployment's config.json names, whichever row is chosen.
struct ExitEntry {
    std::string_view country_code;
    std::string_view city;
    std::string_view relay_label;  // never displayed
    std::string_view latency;      // fixed text, not measured
};

inline constexpr std::array<ExitEntry, exit_count> known_exits{{
    {"NO", "Stavanger", "no-svg-wg-001", "14 ms"},
    {"NO", "Oslo", "no-osl-wg-002", "18 ms"},
    {"SE", "Stockholm", "se-sto-wg-001", "22 ms"},
    {"DK", "Copenhagen", "dk-cph-wg-001", "27 ms"},
    {"FI", "Helsinki", "fi-hel-wg-001", "31 ms"},
    {"DE", "Frankfurt", "de-fra-wg-003", "38 ms"},
}};

}  // namespace velk
