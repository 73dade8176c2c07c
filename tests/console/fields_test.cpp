// Numeric fields: every value shown as the report lines show it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/fields.h"
#include "console/line.h"

namespace {

using console::exponent_field;
using console::fixed_field;
using console::general_field;
using console::integer_field;

// Blanks are written as middle dots in the tables below.
std::string dots(std::string text) {
  // The middle dot takes more than one byte in UTF-8, so the result is built from strings instead
  // of single characters, and its size no longer equals the field width.
  std::string out;
  for (char c : text) out += c == ' ' ? "·" : std::string(1, c);
  return out;
}

TEST(Fields, Integer) {
  struct Case {
    int value, width;
    const char* shown;
  };
  // Values stand at the right of the field and a minus sign counts towards the width. So -10 needs
  // three characters, and in a width of 2 the whole field turns to asterisks instead of losing a
  // digit.
  for (const Case& c : {Case{10, 2, "10"}, Case{3, 2, "·3"}, Case{123, 2, "**"},
                        Case{100, 4, "·100"}, Case{-5, 5, "···-5"}, Case{0, 2, "·0"},
                        Case{6400, 4, "6400"}, Case{-10, 2, "**"}}) {
    EXPECT_EQ(dots(integer_field(c.value, c.width)), c.shown) << c.value << "/" << c.width;
  }
}

// The values are float, so rounding starts from the nearest single-precision number and not from
// the decimal literal in the table. That decides the cases that look like exact halves.
struct RealCase {
  float value;
  const char* shown;
};

TEST(Fields, FixedPointWith5Decimals) {
  // The point and five decimals take six of the eight characters, which leaves two for sign and
  // whole part: 12.34568 just fits, 100.00000 would need nine. A zero before the point is dropped,
  // and so is the sign when all shown digits are zero. 0.015625 is exact in binary, a true half at
  // the fifth decimal, and goes away from zero to .01563, while 0.000005f is stored slightly below
  // the half and shows .00000.
  for (const RealCase& c : std::vector<RealCase>{{0.5f, "··.50000"},
                                                 {1.0f, "·1.00000"},
                                                 {-0.5f, "·-.50000"},
                                                 {0.015625f, "··.01563"},
                                                 {12.345678f, "12.34568"},
                                                 {-0.000001f, "··.00000"},
                                                 {-0.0f, "··.00000"},
                                                 {100.0f, "********"},
                                                 {-99.99999f, "********"},
                                                 {2.0f, "·2.00000"},
                                                 {0.0000051f, "··.00001"},
                                                 {0.000005f, "··.00000"},
                                                 {0.000004f, "··.00000"}}) {
    EXPECT_EQ(dots(fixed_field(c.value, 8, 5)), c.shown) << c.value;
  }
}

TEST(Fields, FixedPointWith3Decimals) {
  // Whether a value fits is settled after rounding: -999.9999 becomes -1000.000, nine characters,
  // so it shows asterisks, although -999.999 would fit. 999.9994 rounds down and still fits.
  for (const RealCase& c : std::vector<RealCase>{{1.23f, "···1.230"},
                                                 {0.06f, "····.060"},
                                                 {0.0f, "····.000"},
                                                 {0.0005f, "····.001"},
                                                 {-999.9999f, "********"},
                                                 {-86399.99f, "********"},
                                                 {9999.9999f, "********"},
                                                 {999.9994f, "·999.999"}}) {
    EXPECT_EQ(dots(fixed_field(c.value, 8, 3)), c.shown) << c.value;
  }
}

TEST(Fields, FixedPointWithoutDecimalsWritesA0BeforeThePoint) {
  // 0.2 rounds to zero, and with no decimals the field would hold a bare point if the 0 were
  // dropped as it is in the wider formats.
  EXPECT_EQ(dots(fixed_field(0.2f, 4, 0)), "··0.");
  EXPECT_EQ(dots(fixed_field(0.7f, 4, 0)), "··1.");
}

TEST(Fields, ExponentWidth7NoDecimals) {
  // Digit, point and four exponent characters make six, so one place is left for the sign.
  // Rounding may carry into the exponent: 9.6 becomes 10 and is written 1.E+01. 25 is a true half,
  // 2.5, and goes up to 3. 1.0e-40f lies below the smallest normal float and must still show its
  // digit.
  for (const RealCase& c : std::vector<RealCase>{{0.00001234f, "·1.E-05"},
                                                 {0.00567f, "·6.E-03"},
                                                 {0.0000097f, "·1.E-05"},
                                                 {25.0f, "·3.E+01"},
                                                 {1.0f, "·1.E+00"},
                                                 {0.0f, "·0.E+00"},
                                                 {-0.0f, "·0.E+00"},
                                                 {-0.002f, "-2.E-03"},
                                                 {4.0e-4f, "·4.E-04"},
                                                 {9.6f, "·1.E+01"},
                                                 {1.0e-40f, "·1.E-40"}}) {
    EXPECT_EQ(dots(exponent_field(c.value, 7, 0)), c.shown) << c.value;
  }
}

TEST(Fields, GeneralWidth9With2Digits) {
  // From 0.1 up to 100 the value shows two significant digits, and four blanks stand where the
  // exponent would be. Other values take the exponent form, except zero, which stays fixed. The
  // upper limit applies after rounding: 99.96 would become 100, so it shows 1.00E+02. The lower
  // limit does not: 0.0999 keeps its exponent although two digits would round it to .10.
  for (const RealCase& c : std::vector<RealCase>{{1.0f, "··1.0····"},
                                                 {1.5f, "··1.5····"},
                                                 {0.5f, "··.50····"},
                                                 {0.1f, "··.10····"},
                                                 {12.3f, "··12.····"},
                                                 {9.96f, "··10.····"},
                                                 {0.0f, "··.00····"},
                                                 {-1.5f, "·-1.5····"},
                                                 {0.0999f, "·9.99E-02"},
                                                 {0.05f, "·5.00E-02"},
                                                 {99.96f, "·1.00E+02"},
                                                 {123.4f, "·1.23E+02"},
                                                 {-123.4f, "-1.23E+02"},
                                                 {99.4f, "··99.····"},
                                                 {-0.0f, "··.00····"}}) {
    EXPECT_EQ(dots(general_field(c.value, 9, 2)), c.shown) << c.value;
  }
}

TEST(Fields, ValuesThatAreNotNumbersShowTheirName) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The names are set to the right like numbers and obey the same width rule, so -Inf with its
  // four characters gives asterisks in a width of 3.
  EXPECT_EQ(dots(exponent_field(nan, 7, 0)), "····NaN");
  EXPECT_EQ(dots(exponent_field(-inf, 7, 0)), "···-Inf");
  EXPECT_EQ(dots(fixed_field(inf, 8, 5)), "·····Inf");
  EXPECT_EQ(dots(general_field(nan, 9, 2)), "······NaN");
  EXPECT_EQ(dots(fixed_field(-inf, 3, 0)), "***");
}

// In every build: an item cut short would lose the line's end marker.
TEST(Fields, LineWriterRefusesAnItemThatDoesNotFit) {
  console::Line line;
  // The filler tells places the writer never touched from those it wrote.
  line.fill('#');
  console::LineWriter writer(line);
  writer.text(std::string(80, 'a').c_str());
  try {
    // Eighty places are taken, so this field of eight would have to end at index 87.
    writer.fixed(0.5f, 8, 5);
    // Reached only when the call returns normally, which without this line would pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const std::length_error& error) {
    EXPECT_STREQ(error.what(), "report line longer than LINE");
  }
  EXPECT_EQ(std::string(line.data() + 78, 4), "aa##") << "nothing of the item written";
  writer.text("<_");  // what is left still takes an item that fits
  EXPECT_EQ(std::string(line.data() + 78, 4), "aa<_");
}

TEST(Fields, LineWriterPutsItemsOneAfterAnother) {
  console::Line line;
  line.fill('#');
  // The items take 2, 3, 1, 6 and 1 characters, thirteen in all, so the fourteenth must still be
  // the filler.
  console::LineWriter(line).text("n=").integer(7, 3).blank().fixed(0.25f, 6, 2).text("<");
  EXPECT_EQ(std::string(line.data(), 14), "n=  7    .25<#");
}

}  // namespace
