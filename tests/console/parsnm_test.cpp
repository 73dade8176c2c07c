// The number-line parser over the lines a user may type.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "console/parsnm.h"

namespace {

struct Parsed {
  std::vector<float> values;
  int ierr;
  int nused;
};

// Parses `text` blank-filled to `length`, with `nmax` values wanted.
Parsed parse(const std::string& text, int nmax, int length = 82) {
  std::string line = text;
  // The line is never cut to length: text beyond it stays in the buffer, so a parser that reads
  // too far gives a different value.
  line.resize(std::max<std::size_t>(length, text.size()), ' ');
  // The -1 marks cells not yet written, and 260 cells leave room to check the one behind the
  // largest count, 255.
  std::vector<float> values(260, -1.0f);
  std::int16_t nused = -7, ierr = -7;
  console::PARSNM(line.data(), static_cast<std::int16_t>(length), nused, values.data(),
                  static_cast<std::int16_t>(nmax), ierr);
  EXPECT_EQ(values[std::max(nmax, 0)], -1.0f) << "wrote beyond NMAX: " << text;
  values.resize(std::clamp(nmax, 0, 255));
  return {values, ierr, nused};
}

struct Case {
  std::string line;
  int nmax;
  std::vector<float> values;
  int ierr;
};

TEST(Parsnm, LinesAndTheirValues) {
  // Wanted values that the line does not supply are 0, and after an error the values already read
  // remain, as in "5 1E39". A sign or a second point can start the next number, so "1.2.3" gives
  // 1.2 and .3. A repeat count fills several places, "3*,5" giving three zeros before the 5, and
  // it must be a positive whole number. Text after the last wanted value is not examined, so
  // "10,10,q" is no error.
  const std::vector<Case> cases = {
      {"10,10", 2, {10, 10}, 0},
      {"10 10", 2, {10, 10}, 0},
      {"10:10", 2, {10, 10}, 0},
      {"10=10", 2, {10, 10}, 0},
      {"10#10", 2, {10, 10}, 0},
      {"10-5", 2, {10, -5}, 0},
      {"  10 , 10", 2, {10, 10}, 0},
      {": 7 8", 2, {7, 8}, 0},
      {"10", 2, {10, 0}, 0},
      {",5", 2, {0, 5}, 0},
      {"10,,5", 2, {10, 0}, 0},
      {"10,,5", 3, {10, 0, 5}, 0},
      {"", 2, {0, 0}, 1},
      {"q", 2, {0, 0}, 1},
      {"10 q", 2, {10, 0}, 1},
      {"10,,q", 3, {10, 0, 0}, 1},
      {"10 ,: 5", 2, {10, 0}, 1},  // a second separator
      {"2.5E1", 1, {25}, 0},
      {"2.5e+1", 1, {25}, 0},
      {"250E-1", 1, {25}, 0},
      {"1E038", 1, {1e38f}, 0},
      {"1E39", 1, {0}, 1},
      {"1E123", 1, {0}, 1},
      {"5 1E39", 2, {5, 0}, 1},
      {".5 5.", 2, {0.5f, 5}, 0},
      {"- 3 +4", 2, {-3, 4}, 0},
      {"--3", 2, {0, 0}, 1},
      {"1.2.3", 2, {1.2f, 0.3f}, 0},
      {"3*7", 5, {7, 7, 7, 0, 0}, 0},
      {"3*7", 2, {7, 7}, 0},
      {"3*7", 1, {3}, 0},
      {"2*7 4", 3, {7, 7, 4}, 0},
      {"-3*7", 2, {0, 0}, 1},
      {"0*7", 2, {0, 0}, 1},
      {".5*5", 2, {0, 0}, 1},
      {"2*3*4", 3, {3, 3, 0}, 1},  // a second * cannot start a number
      {"3*,5", 5, {0, 0, 0, 5, 0}, 0},
      {"2*", 3, {0, 0, 0}, 0},
      {"10,10,10", 2, {10, 10}, 0},
      {"10,10,q", 2, {10, 10}, 0},
  };
  for (const Case& c : cases) {
    const Parsed p = parse(c.line, c.nmax);
    EXPECT_EQ(p.values, c.values) << '"' << c.line << "\" NMAX " << c.nmax;
    EXPECT_EQ(p.ierr, c.ierr) << '"' << c.line << "\" NMAX " << c.nmax;
  }
}

TEST(Parsnm, CharactersConsumed) {
  // With both values found, the count stops behind the second number. When one is lacking, the
  // search runs through the blanks to the full 82.
  EXPECT_EQ(parse("10,10", 2).nused, 5);
  EXPECT_EQ(parse("10", 2).nused, 82);
  EXPECT_EQ(parse("10,10,10", 2).nused, 5);
}

TEST(Parsnm, RefusedCallsTouchNoValue) {
  // Each pair breaks one limit only: both the length and the number of values must lie in 1 to
  // 255. The line is all digits, so the refusal cannot come from its text.
  for (auto [length, nmax] : {std::pair{0, 2}, std::pair{256, 2}, std::pair{82, 0},
                              std::pair{82, 256}, std::pair{-1, 2}}) {
    std::string line(300, '5');
    std::vector<float> values(300, -1.0f);
    std::int16_t nused = -7, ierr = -7;
    console::PARSNM(line.data(), static_cast<std::int16_t>(length), nused, values.data(),
                    static_cast<std::int16_t>(nmax), ierr);
    EXPECT_EQ(ierr, 1) << length << "/" << nmax;
    EXPECT_EQ(nused, 0);
    EXPECT_EQ(values, std::vector<float>(300, -1.0f));
  }
}

TEST(Parsnm, OnlyTheGivenLengthIsScanned) {
  EXPECT_EQ(parse("12345", 1, 3).values, std::vector<float>{123});
}

TEST(Parsnm, ValuesBeyondSinglePrecisionBecomeInfinite) {
  // An exponent of 38 is accepted even where the value exceeds the float range of about 3.4E38,
  // and this gives infinity, whereas 1E39 is an error. 1E-38 is below the smallest normal float
  // and must not become zero.
  EXPECT_EQ(parse("9E38", 1).values[0], INFINITY);
  EXPECT_EQ(parse(std::string("-").append(40, '9'), 1).values[0], -INFINITY);
  EXPECT_EQ(parse("1E-38", 1).values[0], 1e-38f);
}

TEST(Parsnm, FractionDigitsAccumulateInSinglePrecision) {
  // Each fraction digit adds weight*v to a single-precision sum.
  float value = 0.0f, weight = 1.0f;
  // The weight is rounded to float after every division and the sum after every digit, so the
  // result need not equal the literal converted in one step. The comparison is exact, which makes
  // this order of roundings part of the test.
  for (int v : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
    const long double quotient = static_cast<long double>(weight) / 10;
    value = static_cast<float>(value + quotient * v);
    weight = static_cast<float>(quotient);
  }
  EXPECT_EQ(parse(".123456789", 1).values[0], value);
}

}  // namespace
