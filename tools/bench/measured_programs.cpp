#include "measured_programs.hpp"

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
    for (const MeasuredProgram& program : programs) {
        if (!std::filesystem::exists(program.path))
            return failure(program.path.string() +
                           " is not built; scripts/setup windows-mingw builds it");
    }
    return programs;
}

}  // namespace velk::bench
