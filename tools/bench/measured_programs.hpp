#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "platform/result.hpp"

namespace velk::bench {

// The programs set side by side.
struct MeasuredProgram {
    std::string name;
    std::filesystem::path path;
};
using MeasuredPrograms = std::array<MeasuredProgram, 3>;

inline const std::string velk_name = "velk";
inline const std::string bare_baseline_name = "baseline";
// The bare window linked with velk's libraries: what velk cannot do without.
inline const std::string libraries_baseline_name = "baseline+libraries";
inline const std::array<std::string, 3> program_names{velk_name, bare_baseline_name,
                                                      libraries_baseline_name};

// velk and the baselines as built in this same tree, or with `windows_build` those of that
// Windows build folder; fails when one is not built or Wine is missing to run them.
Result<MeasuredPrograms> measured_programs(const std::filesystem::path& windows_build);

}  // namespace velk::bench
