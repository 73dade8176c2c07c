// Numeric fields of fixed width and the report lines built from them.
// Every field is exactly `width` characters: its text right-aligned, or
// `width` asterisks when the text does not fit. No plus sign is written, and
// no minus sign for a value whose shown digits are all zero.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace console {

std::string integer_field(int value, int width);
// Fixed point with `decimals` fraction digits and no 0 before the point.
std::string fixed_field(float value, int width, int decimals);
// One digit, the point, `decimals` digits, E and a signed two-digit exponent.
std::string exponent_field(float value, int width, int decimals);
// Fixed form with `digits` significant digits and four trailing blanks for
// magnitudes from 0.1 below 10^digits, the exponent form otherwise.
std::string general_field(float value, int width, int digits);

// Builds a line item by item from its first character. An item that does
// not fit in what is left of the line is a fault: std::length_error, and the
// line keeps the items before it.
class LineWriter {
 public:
  explicit LineWriter(std::span<char> line) : line_(line) {}
  LineWriter& text(const char* text);
  LineWriter& blank() { return text(" "); }
  LineWriter& integer(int value, int width) { return put(integer_field(value, width)); }
  LineWriter& fixed(float value, int width, int decimals) {
    return put(fixed_field(value, width, decimals));
  }
  LineWriter& exponent(float value, int width, int decimals) {
    return put(exponent_field(value, width, decimals));
  }
  LineWriter& general(float value, int width, int digits) {
    return put(general_field(value, width, digits));
  }

 private:
  LineWriter& put(const std::string& item);
  std::span<char> line_;
  std::size_t at_ = 0;
};

}  // namespace console
