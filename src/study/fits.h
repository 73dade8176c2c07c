// What follows from the study's runs taken together: how each method's
// iterations and seconds grow with the unknowns, as power laws fitted over
// the asymptotic sizes, and how its seconds shrink with more processes.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/scaling.h"
#include "study/results.h"

namespace study {

// The fits take the runs on grids of this many unknowns or more: the
// screen's smallest grids are pre-asymptotic, and below a thousand
// unknowns the counts do not yet follow the methods' laws.
inline constexpr double kFittedFrom = 1000;

// A figure of a run against the unknowns: measured, or extrapolated for a
// run cut short by the budget (none when the run has none).
struct ScalingFigure {
  const char* key;    // in study.json: "iterations", "seconds"
  const char* label;  // on the pictures
  std::optional<double> (*measured)(const RunResult& run);
  std::optional<double> (*extrapolated)(const RunResult& run);
};
// The iterations and seconds to the true-error target, and the seconds a
// unknown.
std::span<const ScalingFigure> scaling_figures();

// One method on one number of processes over the grids of the series of
// sizes: its points and the power law fitted to the measured ones with
// kFittedFrom unknowns or more (at least three sizes).
struct ScalingLine {
  Family family;
  std::string method, label;
  int processes;
  std::vector<analysis::ScalingPoint> measured, extrapolated;
  std::optional<analysis::PowerLaw> law;
};
std::vector<ScalingLine> scaling_lines(const StudyRecord& record, const ScalingFigure& figure);

// The line's key in study.json: its method's name, and the processes when
// more than one ("cg@4").
std::string line_key(const ScalingLine& line);

// A method's seconds to the true-error target on one process over those
// on each number of processes: for a strong scaling study on one grid, the
// speed-up (ideally the processes); for a weak one, with the same unknowns
// a process, the efficiency (ideally 1). Only a method of the same name on
// every number of processes has one: process-local SOR is not Gauss-Seidel.
// A strong scaling study takes the runs of the series of sizes on its grid
// too, which measure the same.
struct Speedup {
  Family family;
  std::string method, label;  // the label names the grid or the share of a process
  struct Point {
    int processes;
    double ratio;
  };
  std::vector<Point> points;
};
std::vector<Speedup> speedups(const StudyRecord& record, Scaling series);

}  // namespace study
