// Extrapolating a run cut short: a figure falling by a fixed factor is
// carried on to the iteration at which a geometric series reaches the
// target; one that does not fall is not extrapolated.
#include "study/extrapolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A transient of `fast` iterations falling by half, then `slow` at `factor`.
std::vector<double> history(int fast, int slow, double factor) {
  std::vector<double> values{1.0};
  for (int k = 0; k < fast; ++k) values.push_back(values.back() / 2);
  for (int k = 0; k < slow; ++k) values.push_back(values.back() * factor);
  return values;
}

TEST(StudyExtrapolation, CarriesTheLastQuartersFactorOn) {
  // 10 iterations at 1/2, then 30 at 0.99: the last quarter sees 0.99 alone.
  const std::vector<double> values = history(10, 30, 0.99);
  const double target = 1e-6;
  const auto e = study::extrapolate(values, target);
  ASSERT_TRUE(e);
  EXPECT_NEAR(e->factor, 0.99, 1e-12);
  // 2^-10 0.99^(k-10) <= 1e-6 first at k = 10 + ceil(log(1e-6 2^10)/log 0.99).
  const auto expected = 10 + static_cast<std::int64_t>(std::ceil(std::log(target * 1024) / std::log(0.99)));
  EXPECT_EQ(e->iterations, expected);
}

TEST(StudyExtrapolation, NoneWhereTheFigureDoesNotFall) {
  EXPECT_FALSE(study::extrapolate(history(0, 10, 1.0), 1e-3));
  EXPECT_FALSE(study::extrapolate(history(0, 10, 1.01), 1e-3));
  EXPECT_FALSE(study::extrapolate(std::vector<double>{1, 0.5, 0}, 1e-3));  // no factor from 0
  EXPECT_FALSE(study::observed_factor(std::vector<double>{1, 0, 0}));
}

}  // namespace
