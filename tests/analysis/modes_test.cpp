// The errors of the runs in modes: where they are taken, what they sum to,
// the story they tell on the 80 by 80 grid, and a single mode alone.
#include "analysis/modes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "analysed_grid.h"

namespace {

using std::numbers::pi;

const char* const kSolverNames[] = {"Gauss-Seidel", "SOR", "Hestenes-Stiefel"};

TEST(Modes, AtTheStartThePowersOfTwoAndTheStop) {
  EXPECT_TRUE(analysis::written_in_modes(0));
  EXPECT_TRUE(analysis::written_in_modes(1));
  EXPECT_TRUE(analysis::written_in_modes(64));
  EXPECT_FALSE(analysis::written_in_modes(3));
  EXPECT_FALSE(analysis::written_in_modes(1033));
  for (const Shape g : {Shape{80, 80}, Shape{80, 3}, Shape{3, 80}, Shape{10, 10}}) {
    const Analysed& a = analysed(g);
    for (int s = 0; s < 3; ++s) {
      const std::string name = named(g) + " " + kSolverNames[s];
      const analysis::RunAnalysis& run = a.grid.analysis.runs[s];
      const bool cg = s == 2;
      // x_k: after k sweeps, or k steps of the conjugate gradient, which
      // measures x before its step and stops on a measure when converged.
      const std::size_t stop = a.grid.record.runs[s].iterations - (cg ? 1 : 0);
      ASSERT_FALSE(run.modes.empty()) << name;
      std::vector<std::size_t> expected;
      for (std::size_t k = 0; k < stop; k = k == 0 ? 1 : 2 * k) expected.push_back(k);
      expected.push_back(stop);
      std::vector<std::size_t> taken;
      for (const analysis::Modes& m : run.modes) taken.push_back(m.iteration);
      EXPECT_EQ(taken, expected) << name;
      // Each error is the one whose largest the replay measured.
      for (const analysis::Modes& m : run.modes) {
        if (m.iteration == 0 && !cg) continue;  // measured after the first sweep
        const double largest = std::ranges::max(m.error, {}, [](float e) { return std::fabs(e); });
        const double measured = run.true_error_history[m.iteration - (cg ? 0 : 1)];
        EXPECT_NEAR(std::fabs(largest), measured, 1e-7 * measured + 1e-12)
            << name << " " << m.iteration;
      }
    }
  }
}

TEST(Modes, TheStartsEnergiesSumToItsError) {
  for (const Shape g : {Shape{80, 80}, Shape{80, 3}, Shape{3, 80}}) {
    const Analysed& a = analysed(g);
    const std::vector<double>& exact = a.grid.analysis.exact;
    // ||x_0 - x*||^2 over the unknowns, x_0 zero inside.
    double squares = 0;
    for (int J = 2; J < g.ny; ++J)
      for (int I = 2; I < g.nx; ++I) squares += std::pow(exact[(J - 1) * g.nx + I - 1], 2);
    for (int s = 0; s < 3; ++s) {
      const analysis::Modes& start = a.grid.analysis.runs[s].modes.front();
      ASSERT_EQ(start.iteration, 0u);
      double energies = 0;
      for (double e : start.energy) energies += e;
      EXPECT_NEAR(energies, squares, 1e-10 * squares) << named(g) << " " << kSolverNames[s];
    }
  }
}

TEST(Modes, TellWhyTheRunsSlowDown) {
  const Analysed& a = analysed({80, 80});
  const analysis::Modes& gs = a.grid.analysis.runs[0].modes.back();
  const analysis::Modes& sor = a.grid.analysis.runs[1].modes.back();
  const analysis::Modes& cg = a.grid.analysis.runs[2].modes.back();
  // Gauss-Seidel and SOR end waiting on the smoothest mode...
  EXPECT_GE(*gs.share_11, 0.99);
  EXPECT_GE(*sor.share_11, 0.9);
  EXPECT_EQ(gs.top.front().i, 1);
  EXPECT_EQ(gs.top.front().j, 1);
  EXPECT_LT(*gs.share_rough, 1e-6);
  // ...the conjugate gradient leaves a spread of modes, the smoothest few.
  EXPECT_LT(*cg.share_11, 0.1);
  EXPECT_LT(cg.top.front().share, 0.5);
  ASSERT_EQ(cg.top.size(), 5u);
  for (std::size_t n = 1; n < cg.top.size(); ++n) EXPECT_LE(cg.top[n].share, cg.top[n - 1].share);
  // At the start the error is x*, largest along the sides at 1: much of it rough.
  const analysis::Modes& start = a.grid.analysis.runs[0].modes.front();
  EXPECT_GT(*start.share_rough, 1e-3);
  EXPECT_LE(*start.share_smooth, 1);
  EXPECT_GE(*start.share_smooth, *start.share_11);
}

// x* plus a multiple of mode (i, j) over the unknowns.
std::vector<float> with_mode(const std::vector<double>& exact, int NX, int NY, int i, int j) {
  std::vector<float> x(exact.begin(), exact.end());
  for (int J = 2; J < NY; ++J)
    for (int I = 2; I < NX; ++I)
      x[(J - 1) * NX + I - 1] += float(0.25 * std::sin(pi * i * (I - 1) / (NX - 1)) *
                                       std::sin(pi * j * (J - 1) / (NY - 1)));
  return x;
}

TEST(Modes, FindAModeAlone) {
  const Analysed& a = analysed({10, 10});
  const std::vector<double>& exact = a.grid.analysis.exact;
  // The rough modes: above the middle of 1..8, i or j at 5 or more.
  struct Case {
    int i, j;
    bool smooth, rough;
  };
  for (const Case c : {Case{1, 1, true, false}, Case{3, 2, true, false}, Case{4, 4, false, false},
                       Case{5, 1, false, true}, Case{2, 8, false, true}}) {
    const analysis::Modes m =
        analysis::modes_at(7, with_mode(exact, 10, 10, c.i, c.j).data(), exact, 10, 10);
    const std::string name = "mode " + std::to_string(c.i) + "," + std::to_string(c.j);
    EXPECT_EQ(m.iteration, 7u);
    ASSERT_FALSE(m.top.empty()) << name;
    EXPECT_EQ(m.top.front().i, c.i) << name;
    EXPECT_EQ(m.top.front().j, c.j) << name;
    EXPECT_NEAR(m.top.front().share, 1, 1e-5) << name;
    EXPECT_NEAR(*m.share_11, c.i == 1 && c.j == 1 ? 1 : 0, 1e-5) << name;
    EXPECT_NEAR(*m.share_smooth, c.smooth ? 1 : 0, 1e-5) << name;
    EXPECT_NEAR(*m.share_rough, c.rough ? 1 : 0, 1e-5) << name;
  }
  // The 3 by 3 grid's one mode is (1, 1), smooth and not rough; its
  // solvers end exactly on x* = 1/2, with nothing to share.
  const Analysed& three = analysed({3, 3});
  const float start[9] = {1, 1, 0, 1, 0, 0, 1, 0, 0};
  const analysis::Modes one = analysis::modes_at(0, start, three.grid.analysis.exact, 3, 3);
  ASSERT_EQ(one.energy.size(), 1u);
  EXPECT_DOUBLE_EQ(one.energy[0], 0.25);
  EXPECT_EQ(one.share_11, 1.0);
  EXPECT_EQ(one.share_smooth, 1.0);
  EXPECT_EQ(one.share_rough, 0.0);
  const analysis::Modes none =
      analysis::modes_at(1, three.grid.record.solutions[0].data(), three.grid.analysis.exact, 3, 3);
  EXPECT_FALSE(none.share_11 || none.share_smooth || none.share_rough);
  EXPECT_TRUE(none.top.empty());
}

}  // namespace
