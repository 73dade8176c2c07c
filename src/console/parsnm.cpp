#include "console/parsnm.h"

#include <algorithm>

namespace console {

void PARSNM(const char* text, std::int16_t length, std::int16_t& NUSED, float* values,
            std::int16_t NMAX, std::int16_t& IERR) {
  IERR = 0;
  if (NMAX < 1 || NMAX > 255 || length < 1 || length > 255) {
    IERR = 1;
    NUSED = 0;
    return;
  }
  std::fill(values, values + NMAX, 0.0f);

  int position = 0;  // characters consumed
  int item = 0;      // 1-based element the current item fills
  char last = 0;     // last character read, also one given back
  bool repeat_pending = false;
  std::uint8_t repeats_left = 0;
  float value = 0.0f;       // the current item's value, kept for a repeat
  bool null_value = false;  // "n*" with no value: the elements keep their content

  auto next = [&](char& c) {
    if (position >= length) return false;
    c = text[position++];
    last = c;
    return true;
  };
  auto give_back = [&] { --position; };

  enum class Outcome { kStore, kKeep, kFinish };

  // Scans one number of the current item and says what becomes of it.
  auto scan_number = [&](bool separator_seen) {
  begin_number:
    bool sign_seen = false, minus = false, point = false;
    bool exponent_letter = false, exponent_sign = false, exponent_minus = false,
         exponent_digit = false;
    int digits = 0, exponent = 0;
    std::uint8_t count = 0;  // integer part, read as a repeat count
    value = 0.0f;
    float weight = 1.0f;
    null_value = false;
    char c;
    while (next(c)) {
      if (digits == 0) {
        if (c == ' ') continue;
        if (c == '-' || c == '+') {
          if (sign_seen) {
            give_back();
            break;
          }
          sign_seen = true;
          minus = c == '-';
          continue;
        }
        if (!separator_seen) {
          if (c == ',') {
            if (item == 1) {  // a leading comma: the first item is empty
              give_back();
              break;
            }
            separator_seen = true;
            continue;
          }
          if (c == ':' || c == '=' || c == '#') {
            separator_seen = true;
            continue;
          }
        }
      }
      if (c == '.') {
        if (point) {
          give_back();
          break;
        }
        point = true;
      } else if (c == 'E' || c == 'e') {
        if (exponent_letter) {
          give_back();
          break;
        }
        exponent_letter = true;
      } else if (c == '-' || c == '+') {
        if (!exponent_letter || exponent_sign || exponent_digit) {
          give_back();  // a sign after a number starts the next item
          break;
        }
        exponent_sign = true;
        exponent_minus = c == '-';
      } else if (c == '*') {
        if (NMAX == 1 || repeat_pending) {
          give_back();
          break;
        }
        if (count == 0 || minus) {
          IERR = 1;
          return Outcome::kFinish;
        }
        repeat_pending = true;
        repeats_left = count;
        goto begin_number;  // the value to repeat follows
      } else if (c >= '0' && c <= '9') {
        const int v = c - '0';
        if (exponent_letter) {
          if (exponent * 10 + v > 38) {
            IERR = 1;
            return Outcome::kFinish;
          }
          exponent = exponent * 10 + v;
          exponent_digit = true;
        } else {
          ++digits;
          if (point) {
            const long double quotient = static_cast<long double>(weight) / 10;
            value = static_cast<float>(value + quotient * v);
            weight = static_cast<float>(quotient);
          } else {
            value = static_cast<float>(static_cast<long double>(value) * 10 + v);
            if (count <= 10) count = static_cast<std::uint8_t>(count * 10 + v);
          }
        }
      } else {
        give_back();
        break;
      }
    }
    // End of the number.
    if (exponent_letter && exponent > 0) {
      long double scaled = value;
      for (int e = 0; e < exponent; ++e) scaled = exponent_minus ? scaled / 10 : scaled * 10;
      value = static_cast<float>(scaled);
    }
    if (digits > 0) {
      if (minus) value = -value;
      return Outcome::kStore;
    }
    if (repeat_pending) {
      null_value = true;
      return Outcome::kStore;
    }
    if (last == ',') return Outcome::kKeep;
    if (item > 1 && position >= length) return Outcome::kFinish;
    IERR = 1;
    return Outcome::kFinish;
  };

  for (;;) {
    ++item;
    if (!repeat_pending) {
      const Outcome outcome = scan_number(false);
      if (outcome == Outcome::kFinish) break;
      if (outcome == Outcome::kKeep) {
        if (item == NMAX) break;
        continue;
      }
    }
    if (!null_value) values[item - 1] = value;
    if (repeat_pending) {
      if (repeats_left > 1) --repeats_left;
      else repeat_pending = false;
    }
    if (item == NMAX) break;
  }
  NUSED = static_cast<std::int16_t>(position);
}

}  // namespace console
