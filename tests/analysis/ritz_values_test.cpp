// The conjugate gradient's Ritz values against a Lanczos process of our
// own.
#include "analysis/ritz_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <tuple>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "analysed_grid.h"
#include "interior_operator.h"

namespace {

const Shape kMeasuredGrids[] = {{10, 10}, {17, 9}, {25, 25}, {80, 80}, {3, 80}};

// The Lanczos process on the interior operator from the conjugate
// gradient's first residual, in double with full reorthogonalisation: the
// eigenvalues of each T_k by a dense solve, ascending.
std::vector<std::vector<double>> lanczos_values(const Problem& p, int steps) {
  const solvers::BandView A = p.band();
  std::vector<int> unknowns;
  std::vector<bool> is_unknown(static_cast<std::size_t>(A.NXY), false);
  for (int J = 1; J < A.NY - 1; ++J)
    for (int I = 1; I < A.NX - 1; ++I) {
      unknowns.push_back(J * A.NX + I);
      is_unknown[J * A.NX + I] = true;
    }
  const std::size_t n = unknowns.size();
  auto apply = [&](const std::vector<double>& v) {  // the interior operator on the unknowns
    std::vector<double> full(static_cast<std::size_t>(A.NXY), 0.0), out(n);
    for (std::size_t i = 0; i < n; ++i) full[unknowns[i]] = v[i];
    for (std::size_t i = 0; i < n; ++i) {
      const int k = unknowns[i];
      out[i] = 4 * full[k] - full[k - 1] - full[k + 1] - full[k - A.NX] - full[k + A.NX];
    }
    return out;
  };
  // r0 = B - A x0 with x0 = B/AP: on the unknowns, the sum of boundary neighbours.
  std::vector<double> r(n);
  for (std::size_t i = 0; i < n; ++i) {
    const int k = unknowns[i];
    for (int m : {k - 1, k + 1, k - A.NX, k + A.NX})
      if (!is_unknown[m]) r[i] += A.B[m];
  }
  auto dot = [](const std::vector<double>& u, const std::vector<double>& v) {
    double sum = 0;
    for (std::size_t i = 0; i < u.size(); ++i) sum += u[i] * v[i];
    return sum;
  };
  std::vector<std::vector<double>> q;
  std::vector<double> alpha, beta;
  std::vector<std::vector<double>> all;
  double norm = std::sqrt(dot(r, r));
  for (int k = 0; k < steps && norm > 1e-300; ++k) {
    for (double& v : r) v /= norm;
    q.push_back(r);
    std::vector<double> w = apply(q.back());
    alpha.push_back(dot(w, q.back()));
    for (int pass = 0; pass < 2; ++pass)
      for (const std::vector<double>& u : q) {
        const double c = dot(w, u);
        for (std::size_t i = 0; i < n; ++i) w[i] -= c * u[i];
      }
    const int order = k + 1;
    std::vector<double> t(static_cast<std::size_t>(order) * order, 0.0);
    for (int i = 0; i < order; ++i) {
      t[i * order + i] = alpha[i];
      if (i + 1 < order) t[i * order + i + 1] = t[(i + 1) * order + i] = beta[i];
    }
    const std::vector<double> values = eigenvalues(t, order);
    all.push_back(values);
    norm = std::sqrt(dot(w, w));
    beta.push_back(norm);
    r = w;
  }
  return all;
}

TEST(Spectrum, TheRitzValuesApproachTheExtremeEigenvaluesFromInside) {
  for (const Shape g : kMeasuredGrids) {
    const Analysed& a = analysed(g);
    const analysis::RunAnalysis& cg = a.grid.analysis.runs[2];
    const analysis::Theory& t = a.grid.analysis.theory;
    const std::string name = named(g);
    const std::size_t steps = cg.alpha.size();
    ASSERT_EQ(cg.beta.size(), steps) << name;
    ASSERT_EQ(steps + 1, a.grid.record.histories[2].size())
        << name << ": one step less than measures";
    ASSERT_EQ(cg.ritz_min.size(), steps) << name;
    ASSERT_EQ(cg.ritz_max.size(), steps) << name;
    for (std::size_t k = 0; k < steps; ++k) {
      ASSERT_GE(cg.ritz_min[k], t.lambda_min * (1 - 1e-5)) << name << " " << k;
      ASSERT_LE(cg.ritz_max[k], t.lambda_max * (1 + 1e-5)) << name << " " << k;
      if (k == 0) continue;  // each T_k holds T_(k-1): its extremes only widen
      ASSERT_LE(cg.ritz_min[k], cg.ritz_min[k - 1] + 1e-12) << name << " " << k;
      ASSERT_GE(cg.ritz_max[k], cg.ritz_max[k - 1] - 1e-12) << name << " " << k;
    }
    EXPECT_LT(cg.ritz_min.back() - t.lambda_min, cg.ritz_min.front() - t.lambda_min) << name;
    EXPECT_LT(t.lambda_max - cg.ritz_max.back(), t.lambda_max - cg.ritz_max.front()) << name;
    ASSERT_TRUE(cg.kappa_estimate.has_value()) << name;
    EXPECT_DOUBLE_EQ(*cg.kappa_estimate, cg.ritz_max.back() / cg.ritz_min.back()) << name;
    if (steps >= 10) {
      EXPECT_GT(*cg.kappa_estimate, t.kappa / 2) << name;
      EXPECT_LT(*cg.kappa_estimate, t.kappa * 2) << name;
    }
    // The matrix made of ALPHA and BETA is the Lanczos matrix: its
    // eigenvalues, all of them, are those of the Lanczos process itself,
    // while single precision keeps the two close.
    const auto expected = lanczos_values(a.p, static_cast<int>(std::min<std::size_t>(steps, 12)));
    ASSERT_EQ(cg.ritz_values.size(), steps) << name;
    for (std::size_t k = 0; k < expected.size(); ++k) {
      ASSERT_EQ(cg.ritz_values[k].size(), expected[k].size()) << name << " " << k;
      for (std::size_t i = 0; i < expected[k].size(); ++i)
        EXPECT_NEAR(cg.ritz_values[k][i], expected[k][i], 1e-5 * expected[k][i])
            << name << " " << k << " " << i;
      EXPECT_EQ(cg.ritz_min[k], cg.ritz_values[k].front()) << name << " " << k;
      EXPECT_EQ(cg.ritz_max[k], cg.ritz_values[k].back()) << name << " " << k;
    }
  }
}

// Found a range of steps at a time, as the analysis finds them side by
// side, the values are those found in one go, bit for bit, whatever the
// ranges; and the ranges cover every step once, of about equal work.
TEST(Spectrum, RitzValuesFoundInRangesAreThoseFoundWhole) {
  const analysis::RunAnalysis& cg = analysed({25, 25}).grid.analysis.runs[2];
  const analysis::RitzValues whole = analysis::ritz_values(cg.alpha, cg.beta);
  const std::vector<float> beta = cg.beta;
  std::vector<float> broken_alpha = cg.alpha;
  broken_alpha[broken_alpha.size() / 2] = NAN;  // and T_k without a real spectrum from there
  const analysis::RitzValues broken = analysis::ritz_values(broken_alpha, beta);
  ASSERT_TRUE(std::isnan(broken.min.back()) && broken.all.back().empty());
  for (const std::size_t parts : {1, 2, 5, 15, 1000}) {
    const std::size_t steps = cg.alpha.size();
    const std::vector<std::size_t> cuts = analysis::ritz_ranges(steps, parts);
    ASSERT_EQ(cuts.front(), 0u);
    ASSERT_EQ(cuts.back(), steps);
    ASSERT_TRUE(std::ranges::is_sorted(cuts) && std::ranges::adjacent_find(cuts) == cuts.end());
    ASSERT_LE(cuts.size(), parts + 1);
    if (parts <= 5) {  // each part's sum of k^2 within a step's of its share
      for (std::size_t part = 0; part + 1 < cuts.size(); ++part) {
        double work = 0;
        for (std::size_t k = cuts[part]; k < cuts[part + 1]; ++k) work += double(k) * k;
        const double share = double(steps) * steps * steps / 3 / double(parts);
        EXPECT_NEAR(work, share, double(steps) * steps + 0.05 * share) << parts << " " << part;
      }
    }
    for (const auto& [a, b, expected] : {std::tuple{&cg.alpha, &cg.beta, &whole},
                                         std::tuple{&std::as_const(broken_alpha), &beta, &broken}}) {
      analysis::RitzSteps ranges(*a, *b);
      for (std::size_t part = cuts.size() - 1; part-- > 0;) ranges.find(cuts[part], cuts[part + 1]);
      const analysis::RitzValues found = ranges.take();
      ASSERT_EQ(found.all, expected->all) << parts;
      for (std::size_t k = 0; k < steps; ++k) {
        EXPECT_TRUE(std::bit_cast<std::uint64_t>(found.min[k]) ==
                    std::bit_cast<std::uint64_t>(expected->min[k]))
            << parts << " " << k;
        EXPECT_TRUE(std::bit_cast<std::uint64_t>(found.max[k]) ==
                    std::bit_cast<std::uint64_t>(expected->max[k]))
            << parts << " " << k;
      }
    }
  }
}

}  // namespace
