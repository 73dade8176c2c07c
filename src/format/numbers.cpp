// The report's number formats.
#include "format/numbers.h"

#include <algorithm>
#include <cmath>

#include "solvers/band.h"

namespace format {

std::string digits(double value, std::chars_format style, int precision) {
  char text[64];
  // to_chars writes no terminating zero, so the string is built from the two pointers.
  const auto end = std::to_chars(text, text + sizeof text, value, style, precision).ptr;
  return {text, end};
}

std::string five_significant(double value) { return digits(value, std::chars_format::general, 5); }

std::string three_significant(double value) {
  // Zero and the non-finite values have no usable log10, so they leave before the magnitude is
  // taken.
  if (value == 0 || !std::isfinite(value)) return digits(value, std::chars_format::fixed, 0);
  auto magnitude = [](double v) { return static_cast<int>(std::floor(std::log10(std::fabs(v)))); };
  const double unit = std::pow(10.0, magnitude(value) - 2);
  const double rounded = std::round(value / unit) * unit;  // 99.96 becomes 100
  // The magnitude is taken again after rounding: 99.96 has unit 0.1 and rounds to 100, whose own
  // magnitude 2 leaves no decimals, so "100" and not "100.0". 1234 has unit 10 and gives "1230".
  return digits(rounded, std::chars_format::fixed, std::max(0, 2 - magnitude(rounded)));
}

std::string percent(double share) {
  // The share is a fraction, so 1e-4 is 0.01 %; zero lands here too.
  if (share < 1e-4) return "< 0.01 %";
  return three_significant(share * 100) + " %";
}

std::string system_exponent(double value) {
  // 5.0e-04 becomes 5.0E-4: the exponent without its plus and leading zeros.
  const std::string text = digits(value, std::chars_format::scientific, 1);
  const std::size_t e = text.find('e');
  // stoi reads the sign and drops the leading zeros: "-04" gives -4, "+05" gives 5.
  const int exponent = std::stoi(text.substr(e + 1));
  return text.substr(0, e) + "E" + std::to_string(exponent);
}

std::string stopping_factor() { return system_exponent(solvers::kConvergence); }

std::string sor_factor() { return digits(solvers::kOmega, std::chars_format::general, 3); }

std::string counted(std::size_t count, const std::string& thing) {
  // Only one is singular; zero gives "0 steps".
  return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

std::string sides(int nx, int ny) { return std::to_string(nx) + " by " + std::to_string(ny); }

}  // namespace format
