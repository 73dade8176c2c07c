// The vector primitives: strides, counts, overlap and precision.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "vis/vis.h"

namespace {

using namespace vis;
using V = std::vector<float>;

// Each row runs one primitive into six zeroed floats and compares all six, so a store between the
// strided elements or past the last one fails as surely as a wrong value.
TEST(Vis, ElementwiseWithStrides) {
  struct Case {
    const char* name;
    void (*op)(const float*, i16, const float*, i16, float*, i16, i16);
    i16 incx, incy, incz, n;
    V z;
  };
  const V x = {1, 2, 3, 4, 5, 6};
  const V y = {10, 20, 30, 40, 50, 60};
  // A stride is counted in elements. Stride 2 on x subtracts 10, 20, 30 from 1, 3, 5; stride 0 on
  // y multiplies by 10 each time. Stride 0 on z puts 11, 22 and 33 in the same element, where the
  // last one stays.
  const std::vector<Case> cases = {
      {"add unit", VADD, 1, 1, 1, 3, {11, 22, 33, 0, 0, 0}},
      {"sub x stride 2", VSUB, 2, 1, 1, 3, {-9, -17, -25, 0, 0, 0}},
      {"mul y broadcast", VMUL, 1, 0, 1, 3, {10, 20, 30, 0, 0, 0}},
      {"div z stride 2", VDIV, 1, 1, 2, 3, {0.1f, 0, 0.1f, 0, 0.1f, 0}},
      {"add z stride 0", VADD, 1, 1, 0, 3, {33, 0, 0, 0, 0, 0}},
      {"add n 0", VADD, 1, 1, 1, 0, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    V z(6, 0.0f);
    c.op(x.data(), c.incx, y.data(), c.incy, z.data(), c.incz, c.n);
    EXPECT_EQ(z, c.z) << c.name;
  }
}

TEST(Vis, NegativeStridesRunDownFromTheElementPassed) {
  const V x = {1, 2, 3, 4};
  const V y = {10, 20, 30, 40};
  V z(4, 0.0f);
  // x is visited as 4, 3, 2, 1 against y as 10, 20, 30, 40. The sums 14, 23, 32, 41 are stored
  // from z[3] down to z[0].
  VADD(x.data() + 3, -1, y.data(), 1, z.data() + 3, -1, 4);
  EXPECT_EQ(z, (V{41, 32, 23, 14}));
  i16 idx = 0;
  VIMAX(idx, x.data() + 3, -1, 4);
  EXPECT_EQ(idx, 1);  // the element passed
  // The index is relative to the element passed, which counts as 1, so it can be zero or negative.
  // The minimum is at x[0], three below the pointer.
  VIMIN(idx, x.data() + 3, -1, 4);
  EXPECT_EQ(idx, -2);  // 1 + (4-1)*(-1)
}

// Each call works on what the previous one left in x, so the order of the steps matters.
TEST(Vis, InPlaceUpdates) {
  V x = {1, 2, 3};
  const V y = {4, 5, 6};
  VADD(x.data(), 1, y.data(), 1, x.data(), 1, 3);
  EXPECT_EQ(x, (V{5, 7, 9}));
  VSCAL(2.0f, x.data(), 1, x.data(), 1, 3);
  EXPECT_EQ(x, (V{10, 14, 18}));
  VAXPY(-1.0f, y.data(), 1, x.data(), 1, x.data(), 1, 3);
  EXPECT_EQ(x, (V{6, 9, 12}));
  // The scalar is 6. Read again after the first store, it would be 36 and turn the 9 into 324.
  VSCAL(x[0], x.data(), 1, x.data(), 1, 3);  // A is read once, before X(1) changes
  EXPECT_EQ(x, (V{36, 54, 72}));
}

// a * a is 1 + 2^-11 + 2^-24. Rounded to float before the addition, it would lose the 2^-24 and
// leave just 2^-11.
TEST(Vis, AxpyKeepsTheProductUnrounded) {
  const float a = 1.0f + std::ldexp(1.0f, -12);
  const float x = a, y = -1.0f;
  float z = 0.0f;
  VAXPY(a, &x, 1, &y, 1, &z, 1, 1);
  EXPECT_EQ(z, std::ldexp(1.0f, -11) + std::ldexp(1.0f, -24));
}

// In a 53-bit significand 2^53 + 1 rounds back to 2^53 and the sum ends at 0; 64 bits hold it
// exactly. The starting -7 shows that s is replaced, not added to.
TEST(Vis, DotSumsAt64BitPrecisionAndNZeroKeepsS) {
  const float big = std::ldexp(1.0f, 53);
  const V x = {big, 1, -big}, y = {1, 1, 1};
  float s = -7.0f;
  VDOT(s, x.data(), 1, y.data(), 1, 3);
  EXPECT_EQ(s, 1.0f);
  VDOT(s, x.data(), 1, y.data(), 1, 0);
  EXPECT_EQ(s, 1.0f);
  VDOT(s, x.data(), 2, y.data(), 0, 2);  // big + -big
  EXPECT_EQ(s, 0.0f);
}

// The NaN has its quiet bit clear, so a copy through an x87 load and store would change it. memcmp
// is needed because a NaN is unequal to itself and -0 equals +0.
TEST(Vis, CopyMovesBitsFrontToBack) {
  const std::uint32_t payload_nan = 0x7FA12345, negative_zero = 0x80000000;
  float source[2];
  std::memcpy(&source[0], &payload_nan, 4);
  std::memcpy(&source[1], &negative_zero, 4);
  float target[2] = {1, 1};
  VCOPY(source, 1, target, 1, 2);
  EXPECT_EQ(std::memcmp(source, target, 8), 0);
  float strided[4] = {5, 5, 5, 5};
  VCOPY(source, 1, strided, 2, 2);
  EXPECT_EQ(std::memcmp(&strided[0], &source[0], 4), 0);
  EXPECT_EQ(std::memcmp(&strided[2], &source[1], 4), 0);

  V overlap = {1, 2, 3, 4, 5};
  // A copy that behaved like memmove would give {1, 1, 2, 3, 4} instead.
  VCOPY(overlap.data(), 1, overlap.data() + 1, 1, 4);  // front to back: X(1) runs through
  EXPECT_EQ(overlap, (V{1, 1, 1, 1, 1}));
  V filled(5, 9.0f);
  const float zero = 0.0f;
  VCOPY(&zero, 0, filled.data(), 1, 4);
  EXPECT_EQ(filled, (V{0, 0, 0, 0, 9}));
  VCOPY(&zero, 0, filled.data(), 1, 0);
  EXPECT_EQ(filled[4], 9.0f);
  // A long fill, past whole blocks and into a part of one; a NaN's bits kept.
  for (const i16 n : {63, 64, 65, 150}) {
    // The elements from n up to 200 keep their 9, which exposes a fill that runs too far.
    V long_fill(200, 9.0f);
    VCOPY(&source[0], 0, long_fill.data(), 1, n);
    for (int i = 0; i < 200; ++i)
      if (i < n)
        EXPECT_EQ(std::memcmp(&long_fill[i], &source[0], 4), 0) << n << " at " << i;
      else
        EXPECT_EQ(long_fill[i], 9.0f) << n << " at " << i;
  }
}

TEST(Vis, IndexSearches) {
  struct Case {
    const char* name;
    void (*search)(i16&, const float*, i16, i16);
    V x;
    i16 incx, n, idx;
  };
  // Ties go to the first element visited. With stride 2 the third visit is at 1 + 2*2 = 5, as the
  // index counts elements, not visits.
  const std::vector<Case> cases = {
      {"iamax first of equal magnitudes", VIAMAX, {1, -3, 3}, 1, 3, 2},
      {"imin of equal values", VIMIN, {2, 2, 2}, 1, 3, 1},
      {"imax signed", VIMAX, {-5, -1, -7}, 1, 3, 2},
      {"iamin magnitude", VIAMIN, {4, -1, 1}, 1, 3, 2},
      {"stride 2, third visited", VIAMAX, {1, 99, 2, 99, 7, 99}, 2, 3, 5},
      {"n 1", VIMAX, {3, 9}, 1, 1, 1},
      {"negative n reads X(1) only", VIMIN, {3, -9}, 1, -4, 1},
      {"n 0 keeps IDX", VIMAX, {3, 9}, 1, 0, 42},
  };
  for (const Case& c : cases) {
    // 42 lies outside each vector here, so the n 0 row can tell an untouched index from a stored
    // one.
    i16 idx = 42;
    c.search(idx, c.x.data(), c.incx, c.n);
    EXPECT_EQ(idx, c.idx) << c.name;
  }
}

// Along vectors of every length up to 70, of values with many ties, both
// zeros and NaNs among them, each search finds the element that one pass
// in order finds: the first whose key beats every key before it.
TEST(Vis, IndexSearchesFindWhatOnePassInOrderFinds) {
  struct Search {
    const char* name;
    void (*search)(i16&, const float*, i16, i16);
    bool magnitude, larger;
  };
  const Search searches[] = {{"VIAMAX", VIAMAX, true, true},
                             {"VIAMIN", VIAMIN, true, false},
                             {"VIMAX", VIMAX, false, true},
                             {"VIMIN", VIMIN, false, false}};
  // Comparisons with a NaN are false, so a NaN in first place stays the answer and a later one is
  // passed over: {NaN, 7} gives 1. The two zeros compare equal, so the earlier one wins.
  const float values[] = {3, -3, 2.5f, -0.0f, 0.0f, 1, -7, 7, NAN, 0.5f, -2.5f};
  unsigned state = 12345;  // a fixed sequence of picks
  auto pick = [&] {
    // Unsigned arithmetic wraps, so the sequence is the same on every run. The pick uses the high
    // bits because the low bits of such a generator repeat quickly.
    state = state * 1103515245u + 12345u;
    return values[(state >> 16) % std::size(values)];
  };
  for (int n = 1; n <= 70; ++n)
    for (int trial = 0; trial < 40; ++trial) {
      V x(static_cast<std::size_t>(n));
      for (float& value : x) value = pick();
      for (const Search& s : searches) {
        auto key = [&](float v) { return s.magnitude ? std::fabs(v) : v; };
        int expected = 1;
        for (int k = 2; k <= n; ++k) {
          const float candidate = key(x[k - 1]), extreme = key(x[expected - 1]);
          // The strict comparison keeps the earlier of two equal keys.
          if (s.larger ? candidate > extreme : candidate < extreme) expected = k;
        }
        i16 idx = 0;
        s.search(idx, x.data(), 1, static_cast<i16>(n));
        EXPECT_EQ(idx, expected) << s.name << " n " << n << " trial " << trial;
      }
    }
}

}  // namespace
