#pragma once

#include <string>

#include "bench_options.hpp"
#include "figures.hpp"

namespace velk::bench {

// The run's figures side by side: medians with their min–max, velk's ratios to both
// baselines and whether each target is met.
std::string report(const Figures& figures, const BenchOptions& options);

}  // namespace velk::bench
