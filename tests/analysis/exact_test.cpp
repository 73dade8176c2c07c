// The exact solution of the band system, and how far each solver is from
// it: by hand on the smallest grids, and against the residual.
#include "analysis/exact.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "pc/machine.h"
#include "problem.h"

namespace {

// The exact solution of the band system, and how far each solver is from it.
class Accuracy : public ::testing::Test {
 protected:
  pc::Machine machine;
  pc::Machine::Use use{machine};
};

TEST_F(Accuracy, The3By3GridIsSolvedByHand) {
  Problem p;
  p.grid(3, 3);
  const analysis::ExactSolution exact = analysis::solve_exactly(p.band());
  const std::vector<double> expected = {1, 1, 0, 1, 0.5, 0, 1, 0, 0};
  ASSERT_EQ(exact.x.size(), 9u);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(exact.x[k], expected[k], 1e-15) << k;
  p.hs();  // converges to 0.5 at node 5
  ASSERT_EQ(p.IFAIL, 0);
  EXPECT_LT(analysis::distance(exact.x, p.a.XHSV.data(), 3, 3).max_error, 1e-6);
}

TEST_F(Accuracy, TheExactSolutionAndTheSolversDistancesFromIt) {
  struct Case {
    int n;
    const char* order;  // the solvers from nearest to farthest
  };
  for (const Case& c :
       {Case{10, "SOR, CG, GS"}, Case{25, "CG, SOR, GS"}, Case{80, "CG, SOR, GS"}}) {
    Problem p;
    p.grid(c.n, c.n);
    const analysis::ExactSolution exact = analysis::solve_exactly(p.band());
    ASSERT_EQ(exact.x.size(), static_cast<std::size_t>(p.NXY));
    EXPECT_LT(analysis::residual(p.band(), exact.x.data()), 1e-12) << c.n;
    p.gs(), p.sor(), p.hs();
    const double gs = analysis::distance(exact.x, p.a.XGS.data(), c.n, c.n).max_error;
    const double sor = analysis::distance(exact.x, p.a.XSOR.data(), c.n, c.n).max_error;
    const double cg = analysis::distance(exact.x, p.a.XHSV.data(), c.n, c.n).max_error;
    std::vector<std::pair<double, std::string>> ranked = {{gs, "GS"}, {sor, "SOR"}, {cg, "CG"}};
    std::sort(ranked.begin(), ranked.end());
    EXPECT_EQ(ranked[0].second + ", " + ranked[1].second + ", " + ranked[2].second, c.order)
        << c.n << " by " << c.n << ": GS " << gs << ", SOR " << sor << ", CG " << cg;
  }
}

TEST_F(Accuracy, TheResidualOfAnswersWorkedByHand) {
  // Each x starts as B and takes the changes listed (node, value). On the 3
  // by 3 grid B is 1 1 0 / 1 0 0 / 1 0 0 and node 5 alone is interior, its
  // row 4 x5 - x2 - x4 - x6 - x8 = 0; the exact solution is B with x5 = 0.5.
  // On the 4 by 3 grid B is 1 1 1 0 / 1 0 0 0 / 1 0 0 0, nodes 6 and 7 interior.
  const float nan = std::nanf("");
  struct Case {
    const char* name;
    int nx, ny;
    std::vector<std::pair<int, float>> changes;
    double residual;
  };
  const Case cases[] = {
      {"the exact solution", 3, 3, {{5, 0.5f}}, 0.0},
      {"node 5 off by 0.25: 4 times that in its row", 3, 3, {{5, 0.75f}}, 1.0},
      {"node 2 off by 0.5: its own row and node 5's through AS", 3, 3, {{5, 0.5f}, {2, 1.5f}}, 0.5},
      {"B itself: node 5's row sees x2 + x4", 3, 3, {}, 2.0},
      {"B itself: node 6's row sees x2 + x5, node 7's x3", 4, 3, {}, 2.0},
      {"a NaN", 3, 3, {{5, nan}}, nan},
  };
  for (const Case& c : cases) {
    Problem p;
    p.grid(c.nx, c.ny);
    std::vector<float> x(p.a.B.begin(), p.a.B.begin() + p.NXY);
    for (const auto& [node, value] : c.changes) x[node - 1] = value;
    const double residual = analysis::residual(p.band(), x.data());
    if (std::isnan(c.residual))
      EXPECT_TRUE(std::isnan(residual)) << c.name;
    else
      EXPECT_EQ(residual, c.residual) << c.name;
  }
}

}  // namespace
