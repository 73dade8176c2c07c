// Fitting the study's runs.
#include "study/fits.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace study {
namespace {

// Turns the study's runs into figures against the unknowns. A table pairs each figure's measured
// reading with its extrapolated one; scaling_lines reads every run of the sizes series through one
// such pair, gathers the points by family and processes, and fits a power law to the measured
// ones. Speedups works apart from the table, grouping measured seconds by method and grid or
// share, then dividing the one-process time by each.
std::optional<double> true_error_iterations(const RunResult& run) {
  if (run.kind == Kind::direct || !run.true_error.iterations) return std::nullopt;
  return static_cast<double>(*run.true_error.iterations);
}
std::optional<double> extrapolated_iterations(const RunResult& run) {
  if (!run.true_error.extrapolated_iterations) return std::nullopt;
  return static_cast<double>(*run.true_error.extrapolated_iterations);
}
// The extrapolated seconds leave out the setup, so its median is added here.
std::optional<double> extrapolated_seconds(const RunResult& run) {
  if (!run.true_error.extrapolated_seconds) return std::nullopt;
  return run.setup.median + *run.true_error.extrapolated_seconds;
}
std::optional<double> per_unknown(std::optional<double> seconds, const RunResult& run) {
  if (!seconds) return std::nullopt;
  return *seconds / static_cast<double>(run.grid.unknowns());
}

constexpr ScalingFigure kFigures[] = {
    {"iterations", "iterations", true_error_iterations, extrapolated_iterations},
    {"seconds", "seconds", seconds_to_true_error, extrapolated_seconds},
    {"seconds_per_unknown", "seconds per unknown",
     [](const RunResult& run) { return per_unknown(seconds_to_true_error(run), run); },
     [](const RunResult& run) { return per_unknown(extrapolated_seconds(run), run); }},
};

}  // namespace

std::span<const ScalingFigure> scaling_figures() { return kFigures; }

std::string line_key(const ScalingLine& line) {
  return line.processes == 1 ? line.method : line.method + "@" + std::to_string(line.processes);
}

std::vector<ScalingLine> scaling_lines(const StudyRecord& record, const ScalingFigure& figure) {
  std::map<std::tuple<Family, int>, ScalingLine> lines;
  for (const GridResult& grid : record.grids) {
    if (grid.series != Scaling::sizes) continue;
    for (const RunResult& run : grid.runs) {
      // The first run of a family and process count creates the line and gives it its method and
      // label; later runs only add points.
      ScalingLine& line = lines.try_emplace({run.family, run.processes},
                                            ScalingLine{run.family, run.method, run.label,
                                                        run.processes, {}, {}, std::nullopt})
                              .first->second;
      const double unknowns = static_cast<double>(grid.grid.unknowns());
      // A measured value wins; the extrapolated one is asked for only without it, so a run adds at
      // most one point.
      if (const auto value = figure.measured(run)) line.measured.push_back({unknowns, *value});
      else if (const auto guess = figure.extrapolated(run)) line.extrapolated.push_back({unknowns, *guess});
    }
  }
  std::vector<ScalingLine> all;
  for (auto& [key, line] : lines) {
    std::vector<analysis::ScalingPoint> fitted;
    std::ranges::copy_if(line.measured, std::back_inserter(fitted),
                         [](const analysis::ScalingPoint& p) { return p.unknowns >= kFittedFrom; });
    line.law = analysis::power_law(fitted);
    // A line whose runs gave neither value is dropped here.
    if (!line.measured.empty() || !line.extrapolated.empty()) all.push_back(std::move(line));
  }
  return all;
}

std::vector<Speedup> speedups(const StudyRecord& record, Scaling series) {
  // The runs of a method on one grid (strong) or with one share a process
  // (weak), by their processes.
  struct Group {
    Family family;
    std::string label;
    std::map<int, double> seconds;
  };
  std::map<std::tuple<std::string, std::int64_t, std::int64_t>, Group> groups;
  const bool strong = series == Scaling::strong;
  for (const GridResult& grid : record.grids) {
    // A run on a grid of the series of sizes is as good a measurement for
    // the strong scaling of that grid.
    if (grid.series != series && !(strong && grid.series == Scaling::sizes)) continue;
    // The unknowns a process: 642x642 on 1 and 1282x1282 on 4 both give 409600, so they meet in
    // one weak group.
    const std::int64_t share = grid.grid.unknowns() / grid.processes;
    for (const RunResult& run : grid.runs) {
      const auto seconds = seconds_to_true_error(run);
      if (!seconds) continue;
      // The method's name is part of the key, so runs named differently on one process and on
      // several never share a group.
      Group& group = groups[strong ? std::tuple(run.method, grid.grid.nx, grid.grid.ny)
                                   : std::tuple(run.method, share, std::int64_t{0})];
      group.family = run.family;
      group.label = method_label(run.family, 1) + ", " +
                    (strong ? name(grid.grid) : std::to_string(share) + " a process");
      // When two runs of a group have the same process count, the later in the record replaces the
      // earlier.
      group.seconds[run.processes] = *seconds;
    }
  }
  std::vector<Speedup> all;
  for (const auto& [key, group] : groups) {
    const auto one = group.seconds.find(1);
    // Without a one-process time there is nothing to divide by, and alone it would give only the
    // ratio 1.
    if (one == group.seconds.end() || group.seconds.size() < 2) continue;
    Speedup speedup{group.family, std::get<0>(key), group.label, {}};
    // 12 s on one process and 4 s on four give 3; in a weak series, 10 s and 12.5 s give 0.8.
    for (const auto& [processes, seconds] : group.seconds)
      speedup.points.push_back({processes, one->second / seconds});
    all.push_back(std::move(speedup));
  }
  return all;
}

}  // namespace study
