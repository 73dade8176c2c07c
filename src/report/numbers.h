// Numbers as the report's pages and pictures write them: with a decimal
// point whatever the locale.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

namespace report {

inline std::string digits(double value, std::chars_format style, int precision) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value, style, precision).ptr;
  return {text, end};
}

// The value when it is finite; none for an infinity or a NaN.
inline std::optional<double> finite(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// `value` to five significant digits, as the theory's figures are shown:
// 1.9235, 2528.7, 0.0031624.
inline std::string five_significant(double value) {
  return digits(value, std::chars_format::general, 5);
}

// `value` to three significant digits, without an exponent: 31.7, 0.0123, 1230.
inline std::string three_significant(double value) {
  if (value == 0 || !std::isfinite(value)) return digits(value, std::chars_format::fixed, 0);
  auto magnitude = [](double v) { return static_cast<int>(std::floor(std::log10(std::fabs(v)))); };
  const double unit = std::pow(10.0, magnitude(value) - 2);
  const double rounded = std::round(value / unit) * unit;  // 99.96 becomes 100
  return digits(rounded, std::chars_format::fixed, std::max(0, 2 - magnitude(rounded)));
}

// "1 step", "112 steps".
inline std::string counted(std::size_t count, const std::string& thing) {
  return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

}  // namespace report
