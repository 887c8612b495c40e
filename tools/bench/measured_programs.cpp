/*
 * Picks the three programs to measure, velk and its two baselines, in the order of program_names.
 * Without a Windows build folder these are the paths built into this tool; with one, they are the
 * .exe files at fixed places under that folder.
 */
#include "measured_programs.hpp"

#include "windows_programs.hpp"

namespace velk::bench {

Result<MeasuredPrograms> measured_programs(const std::filesystem::path& windows_build) {
    if (windows_build.empty())
        return MeasuredPrograms{{{velk_name, VELK_PROGRAM},
                                 {bare_baseline_name, VELK_BASELINE_PROGRAM},
                                 {libraries_baseline_name, VELK_BASELINE_LIBRARIES_PROGRAM}}};
    const MeasuredPrograms programs{{
        {velk_name, windows_build / "src/main/velk.exe"},
        {bare_baseline_name, windows_build / "tools/bench/velk-baseline.exe"},
        {libraries_baseline_name, windows_build / "tools/bench/velk-baseline-libraries.exe"},
    }};
    // All three paths are checked in one call before any is run; the text it returns, when there
    // is one, becomes the failure.
    if (const auto missing = testing_support::windows_programs_missing(
            windows_build, {programs[0].path, programs[1].path, programs[2].path}))
        return failure(*missing);
    return programs;
}

}  // namespace velk::bench
