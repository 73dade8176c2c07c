// Values as the JSON documents write them.
#include "documents/json_values.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Sends floats through JSON text and back, and expects the same bits, from signed zeros to the
// smallest subnormal; values that are not finite must become null.
TEST(ReportJson, SingleValuesReadBackToTheSameBits) {
  const float cases[] = {0.0f,
                         -0.0f,
                         0.1f,
                         1.0f / 3,
                         5.0E-4f,
                         2.5E-4f * 0.5f,
                         std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::min(),
                         std::numeric_limits<float>::denorm_min(),
                         -123.456f,
                         0.50097656f};
  for (float value : cases) {
    const json parsed = json::parse(json(documents::single(value)).dump());
    // The number is parsed as a double and narrowed again. Bits are compared because 0.0f == -0.0f
    // would hide a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(parsed.get<double>())),
              std::bit_cast<std::uint32_t>(value))
        << value;
  }
  // JSON has no number for NaN or the infinities.
  for (float value : {std::nanf(""), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()})
    EXPECT_TRUE(documents::single(value).is_null()) << value;
}

}  // namespace
