// Every picture at the edges of what runs can do, drawn without a word
// from the plotting library, and the largest grid's pictures light.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "analysed_grid.h"
#include "analysis/analysis.h"
#include "analysis/omega_sweep.h"
#include "analysis/summaries.h"
#include "analysis/theory.h"
#include "pictures/convergence.h"
#include "pictures/error.h"
#include "pictures/map.h"
#include "pictures/omega.h"
#include "pictures/scaling.h"
#include "pictures/spectrum.h"
#include "pictures/work.h"

namespace {

// The pictures of runs at the edges, drawn without a word from PLplot: on
// the terminal anything it wrote would land in the middle of the screen.
TEST(ReportPictures, EdgeCasesDrawQuietly) {
  const float nan = std::nanf("");
  struct Case {
    const char* name;
    int nx, ny;
    std::vector<float> history;  // each solver's, its true errors and Ritz values alike
    float solution;              // every node's value in each solution
    bool exact = true;           // whether the grid has an exact solution
    bool broken = false;         // each run broken off, its replay not matching
  };
  const std::vector<Case> cases = {
      {"no iteration at all", 3, 3, {}, 0.5f},
      {"one iteration, where q is 0", 3, 3, {0.5f}, 0.5f},
      {"two iterations to 0, where q is 0", 3, 3, {2.0f, 0.0f}, 0.5f},
      {"zeros and a NaN in the history", 4, 4, {0.0f, nan, 0.25f, 0.0f}, 1.0f},
      {"a flat solution", 80, 3, {1.0f, 0.1f}, 0.0f},
      {"a NaN solution", 3, 80, {1.0f}, nan},
      {"no exact solution", 10, 10, {1.0f, 0.1f}, 0.5f, false},
      {"broken runs whose replays did not match", 10, 10, {1.0f, 0.1f}, 0.5f, true, true},
  };
  for (const Case& c : cases) {
    analysis::AnalysedGrid grid;
    grid.record.number = 1, grid.record.nx = c.nx, grid.record.ny = c.ny;
    analysis::Analysis& found = grid.analysis;
    found.theory = analysis::grid_theory(c.nx, c.ny);
    const std::vector<double> values(c.history.begin(), c.history.end());
    const int broken_off[3] = {2, 2, 4};
    for (int s = 0; s < 3; ++s) {
      record::RunRecord& run = grid.record.runs[s];
      run.solver = static_cast<solvers::Solver>(s);
      run.ifail = c.broken ? broken_off[s] : 0;
      grid.record.histories[s] = c.history;
      run.iterations = c.history.size();
      run.err0 = c.history.empty() ? 0.0f : c.history.front();
      run.seconds = 1e-4 * s;
      grid.record.solutions[s].assign(static_cast<std::size_t>(c.nx * c.ny), c.solution);
      if (!c.exact) continue;
      analysis::RunAnalysis& seen = found.runs[s];
      seen.max_error = s == 0 ? 0.0 : 1e-3 * s;
      seen.replay_matches = !c.broken;
      if (c.broken) continue;
      seen.true_error_history = values;
      seen.observed_factor = analysis::observed_factor(values);
      seen.to_reach = analysis::to_reach(1.0, values, 1e-6, values.size());
      if (run.solver != solvers::Solver::kHestenesStiefel) continue;
      seen.alpha.assign(values.size(), 0.25f), seen.beta.assign(values.size(), 0.0f);
      seen.ritz_min = seen.ritz_max = values;
    }
    if (c.exact) {
      found.exact.assign(static_cast<std::size_t>(c.nx * c.ny), 0.5);
      found.exact_seconds = 2e-4;
      found.omega_sweep = analysis::omega_sweep();
      for (analysis::SweepRun& run : found.omega_sweep) {
        run.iterations = static_cast<int>(c.history.size());
        run.ifail = c.broken ? 3 : 0;
        run.max_error = c.history.empty() ? 0.0 : c.history.back();
      }
    }
    const analysis::Summaries two = {analysis::summary_of(grid), analysis::summary_of(grid)};
    testing::internal::CaptureStderr();
    std::vector<std::string> pictures = {
        pictures::convergence_svg(grid), pictures::map_svg(grid),      pictures::work_svg(grid),
        pictures::omega_svg(grid),       pictures::spectrum_svg(grid), pictures::scaling_svg(two)};
    if (c.exact) pictures.push_back(pictures::error_svg(grid));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.name;
    for (const std::string& svg : pictures) {
      EXPECT_TRUE(svg.starts_with("<svg ")) << c.name;
      EXPECT_NE(svg.find("</svg>"), std::string::npos) << c.name;
    }
  }
}

// The largest grid's pictures: each under 500 KB.
TEST(Pictures, TheLargestGridsPicturesStayLight) {
  const analysis::AnalysedGrid grid = assessed_grid({80, 80});
  const analysis::Summaries session(60, analysis::summary_of(grid));
  const std::pair<const char*, std::string> pictures[] = {
      {"convergence", pictures::convergence_svg(grid)},
      {"map", pictures::map_svg(grid)},
      {"errors", pictures::error_svg(grid)},
      {"scaling of 60 such grids", pictures::scaling_svg(session)}};
  for (const auto& [name, svg] : pictures) EXPECT_LE(svg.size(), 500'000u) << name;
}

}  // namespace
