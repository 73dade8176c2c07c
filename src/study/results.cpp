// What follows from the study's results alone.
#include "study/results.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace study {

std::optional<double> seconds_to_true_error(const RunResult& run) {
  if (!run.true_error.seconds) return std::nullopt;
  return run.setup.median + run.true_error.seconds->median;
}

const char* series_name(Scaling series) {
  switch (series) {
    case Scaling::sizes: return "sizes";
    case Scaling::strong: return "strong";
    case Scaling::weak: return "weak";
  }
  return "";
}

std::string seconds_text(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", seconds);
  return text;
}

void merge(StudyRecord& record, StudyFacts facts, std::vector<GridResult> grids) {
  // Taken before the facts are added, so it is the index they get: 0 in an empty record.
  const int study = static_cast<int>(record.studies.size());
  record.studies.push_back(std::move(facts));
  auto same = [](const GridResult& a, const GridResult& b) {
    return a.grid == b.grid && a.processes == b.processes && a.series == b.series;
  };
  for (GridResult& grid : grids) {
    for (RunResult& run : grid.runs) run.study = study;
    const auto old = std::ranges::find_if(record.grids, [&](const GridResult& g) { return same(g, grid); });
    if (old == record.grids.end()) {
      record.grids.push_back(std::move(grid));
      continue;
    }
    // Runs that the new study didn't repeat are carried over with their old study index. Old runs
    // of A and B merged with new ones of B and C leave the new B and C and the old A. The grid's
    // other fields come from the new study.
    for (const RunResult& kept : old->runs)
      if (std::ranges::none_of(grid.runs, [&](const RunResult& r) { return r.method == kept.method; }))
        grid.runs.push_back(kept);
    // Stable, so runs of one family keep the new ones before those carried over.
    std::ranges::stable_sort(grid.runs, {}, &RunResult::family);
    *old = std::move(grid);
  }
  // nx settles the order of two grids with equally many unknowns, such as one grid and the same
  // turned on its side.
  std::ranges::stable_sort(record.grids, {}, [](const GridResult& g) {
    return std::tuple(g.series, g.processes, g.grid.unknowns(), g.grid.nx);
  });
}

}  // namespace study
