// The numeric fields and the line writer.
#include "console/fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace console {
namespace {

// A real value as 0.d1d2d3... x 10^k, d1 not zero, trailing zeros dropped;
// zero is the single digit 0 with k = 0.
struct Digits {
  char digit[17] = {'0'};
  int count = 1;
  int k = 0;
  bool negative = false;

  bool zero() const { return count == 1 && digit[0] == '0'; }
  // Digit i of the expansion, counted from 1; 0 outside the string.
  char at(int i) const { return i >= 1 && i <= count ? digit[i - 1] : '0'; }

  void make_zero() {
    digit[0] = '0';
    count = 1;
    k = 0;
  }
  void drop_trailing_zeros() {
    while (count > 1 && digit[count - 1] == '0') --count;
    if (count == 1 && digit[0] == '0') make_zero();
  }

  // Rounds to n significant digits (at most 7), looking at digit n+1 only.
  void round_to(int n) {
    n = std::min(n, 7);
    if (zero() || count <= n) return;
    if (n < 0) return make_zero();
    const bool up = digit[n] >= '5';
    count = n;
    if (up) {
      int i = n - 1;
      while (i >= 0 && digit[i] == '9') digit[i--] = '0';
      if (i >= 0) {
        ++digit[i];
      } else {  // all nines, or nothing left: the single digit 1, one place up
        digit[0] = '1';
        count = 1;
        ++k;
      }
    }
    if (count == 0) return make_zero();
    drop_trailing_zeros();
  }
};

// The exact value expanded to 16 significant digits, rounded to nearest.
Digits digits_of(float value) {
  Digits d;
  d.negative = std::signbit(value);
  if (value == 0.0f) return d;
  char text[32];
  std::snprintf(text, sizeof text, "%.15e", static_cast<double>(std::fabs(value)));
  // text: d.ddddddddddddddde[+-]x
  d.digit[0] = text[0];
  std::memcpy(d.digit + 1, text + 2, 15);
  d.count = 16;
  d.k = std::atoi(text + 18) + 1;
  d.drop_trailing_zeros();
  return d;
}

std::string sign_of(const Digits& d) { return d.negative && !d.zero() ? "-" : ""; }

// `integers` digits before the point and `fraction` after it.
std::string fixed_text(const Digits& d, int integers, int fraction) {
  std::string text = sign_of(d);
  for (int i = 1; i <= integers; ++i) text += d.at(i);
  if (integers == 0 && fraction == 0) text += '0';
  text += '.';
  for (int j = 1; j <= fraction; ++j) text += d.at(d.k + j);
  return text;
}

std::string fit(const std::string& text, int width) {
  if (static_cast<int>(text.size()) > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

// NaN, Inf or -Inf for a value that is not a finite number.
bool non_finite(float value, int width, std::string& field) {
  if (std::isfinite(value)) return false;
  field = fit(std::isnan(value) ? "NaN" : value < 0 ? "-Inf" : "Inf", width);
  return true;
}

}  // namespace

std::string integer_field(int value, int width) { return fit(std::to_string(value), width); }

std::string fixed_field(float value, int width, int decimals) {
  std::string field;
  if (non_finite(value, width, field)) return field;
  Digits d = digits_of(value);
  d.round_to(d.k + decimals);
  return fit(fixed_text(d, std::max(d.k, 0), decimals), width);
}

std::string exponent_field(float value, int width, int decimals) {
  std::string field;
  if (non_finite(value, width, field)) return field;
  Digits d = digits_of(value);
  d.round_to(decimals + 1);
  std::string text = sign_of(d) + d.at(1) + '.';
  for (int j = 2; j <= decimals + 1; ++j) text += d.at(j);
  const int power = d.zero() ? 0 : d.k - 1;
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "E%c%02d", power < 0 ? '-' : '+', std::abs(power));
  return fit(text + exponent, width);
}

std::string general_field(float value, int width, int digits) {
  std::string field;
  if (non_finite(value, width, field)) return field;
  const Digits expansion = digits_of(value);
  Digits d = expansion;
  d.round_to(digits);
  if (expansion.zero() || (expansion.k >= 0 && d.k <= digits)) {
    const std::string text = fixed_text(d, std::max(d.k, 0), digits - d.k);
    if (static_cast<int>(text.size()) > width - 4) return std::string(width, '*');
    return fit(text, width - 4) + "    ";
  }
  return exponent_field(value, width, digits);
}

LineWriter& LineWriter::text(const char* text) { return put(text); }

LineWriter& LineWriter::put(const std::string& item) {
  if (item.size() > line_.size() - at_) throw std::length_error("report line longer than LINE");
  std::copy(item.begin(), item.end(), line_.begin() + static_cast<std::ptrdiff_t>(at_));
  at_ += item.size();
  return *this;
}

}  // namespace console
