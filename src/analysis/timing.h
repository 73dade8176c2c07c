// Honest times: a run's seconds and a direct solve's, each the median of
// kTimingRepeats timings taken one after another while nothing else of
// the session runs (no analysis thread, no drawing process), with their
// spread. The runs are timed off the screen, as far as the timed run went;
// a time per iteration made of them costs the continued runs and the
// sweep's. Two times whose spreads overlap are a tie.
#pragma once

#include <functional>
#include <vector>

#include "analysis/analysis.h"

namespace analysis {

inline constexpr int kTimingRepeats = 5;

// The median, the least and the most of `seconds` (one at least), and how
// many they are.
Timing timing_of(std::vector<double> seconds);

// `work` timed `repeats` times by the monotonic clock.
Timing timed(const std::function<void()>& work, int repeats = kTimingRepeats);

// Whether the spreads of two timings overlap.
inline bool tied(const Timing& a, const Timing& b) { return a.min <= b.max && b.min <= a.max; }

// Times the grid's runs and direct solves and costs every count of its
// analysis by them. To be called when nothing else of the session runs.
void time_alone(AnalysedGrid& grid, const solvers::BandView& system);

}  // namespace analysis
