#pragma once

#include <array>
#include <string>

namespace velk::bench {

// The programs set side by side, as built in this same tree.
struct MeasuredProgram {
    std::string name;
    const char* path;
};

inline const std::array<MeasuredProgram, 3> measured_programs{{
    {"velk", VELK_PROGRAM},
    {"baseline", VELK_BASELINE_PROGRAM},
    {"baseline+libraries", VELK_BASELINE_LIBRARIES_PROGRAM},
}};
inline const std::string& velk_name = measured_programs[0].name;
// The bare window linked with velk's libraries: what velk cannot do without.
inline const std::string& libraries_baseline_name = measured_programs[2].name;

}  // namespace velk::bench
