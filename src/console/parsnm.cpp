// PARSNM as a few small scanners over the typed line, each reading on from
// the line's position and leaving it where it stopped.
#include "console/parsnm.h"

#include <algorithm>

namespace console {
namespace {

// The first `length` characters of the line, taken one at a time. A
// character that ends a number without belonging to it is given back, so
// that the next item reads it again; it stays the last character read.
struct Scan {
  const char* text;
  int length;
  int position = 0;
  char last = 0;

  bool next(char& c) {
    if (position >= length) return false;
    c = last = text[position++];
    return true;
  }
  void give_back() { --position; }
  bool at_end() const { return position >= length; }
};

// One number as its characters arrive.
struct Number {
  bool sign_seen = false, minus = false, point = false;
  bool exponent_letter = false, exponent_sign = false, exponent_minus = false;
  bool exponent_digit = false;
  int digits = 0, exponent = 0;
  std::uint8_t count = 0;  // the integer part, read as a repeat count
  float value = 0.0f, weight = 1.0f;

  // The value with its exponent applied, then its sign.
  float result() const {
    float scaled = value;
    if (exponent_letter && exponent > 0) {
      long double v = value;
      for (int e = 0; e < exponent; ++e) v = exponent_minus ? v / 10 : v * 10;
      scaled = static_cast<float>(v);
    }
    return digits > 0 && minus ? -scaled : scaled;
  }
};

// How a scanner left a character: taken, given back (which ends the
// number), not its own, or a fault that ends the line.
enum class Took { kTaken, kEnds, kNotMine, kFault, kRepeat };

// lead: blanks, one sign and one separator, in any order before the first
// digit. A comma in front of the first item makes that item empty.
Took lead(char c, Number& n, bool& separator_seen, bool first_item) {
  if (c == ' ') return Took::kTaken;
  if (c == '-' || c == '+') {
    if (n.sign_seen) return Took::kEnds;
    n.sign_seen = true;
    n.minus = c == '-';
    return Took::kTaken;
  }
  if (separator_seen) return Took::kNotMine;
  if (c == ',' && first_item) return Took::kEnds;
  if (c == ',' || c == ':' || c == '=' || c == '#') {
    separator_seen = true;
    return Took::kTaken;
  }
  return Took::kNotMine;
}

// exponent: E|e [sign] digits, at most 38 in value.
Took exponent(char c, Number& n) {
  if (c == 'E' || c == 'e') {
    if (n.exponent_letter) return Took::kEnds;
    n.exponent_letter = true;
    return Took::kTaken;
  }
  if (c == '-' || c == '+') {  // a sign anywhere else starts the next item
    if (!n.exponent_letter || n.exponent_sign || n.exponent_digit) return Took::kEnds;
    n.exponent_sign = true;
    n.exponent_minus = c == '-';
    return Took::kTaken;
  }
  const int v = c - '0';
  if (n.exponent * 10 + v > 38) return Took::kFault;
  n.exponent = n.exponent * 10 + v;
  n.exponent_digit = true;
  return Took::kTaken;
}

// mantissa: digits [. digits], each step rounded to single precision.
Took mantissa(char c, Number& n) {
  if (c == '.') {
    if (n.point) return Took::kEnds;
    n.point = true;
    return Took::kTaken;
  }
  const int v = c - '0';
  ++n.digits;
  if (n.point) {
    const long double quotient = static_cast<long double>(n.weight) / 10;
    n.value = static_cast<float>(n.value + quotient * v);
    n.weight = static_cast<float>(quotient);
  } else {
    n.value = static_cast<float>(static_cast<long double>(n.value) * 10 + v);
    if (n.count <= 10) n.count = static_cast<std::uint8_t>(n.count * 10 + v);
  }
  return Took::kTaken;
}

// number: { lead } [sign] mantissa [exponent] [*], ending at the first
// character that cannot continue it. A "*" ends it as a repeat count.
Took scan_number(Scan& scan, Number& n, bool& separator_seen, bool first_item, bool may_repeat) {
  for (char c; scan.next(c);) {
    Took took = n.digits == 0 ? lead(c, n, separator_seen, first_item) : Took::kNotMine;
    if (took == Took::kNotMine) {
      const bool digit = c >= '0' && c <= '9';
      if (c == '*') took = may_repeat ? Took::kRepeat : Took::kEnds;
      else if (c == '.' || (digit && !n.exponent_letter)) took = mantissa(c, n);
      else if (digit || c == 'E' || c == 'e' || c == '-' || c == '+') took = exponent(c, n);
      else took = Took::kEnds;
    }
    if (took == Took::kEnds) scan.give_back();
    if (took != Took::kTaken) return took;
  }
  return Took::kEnds;
}

// What one item gave.
enum class Item {
  kValue,    // a value to store
  kNoValue,  // "n*" with no value: the elements keep their content
  kEmpty,    // nothing before a comma: the element keeps its content
  kLast,     // nothing, and the line is done
  kFault,
};

// The pending stores of an "n*x" item.
struct Repeat {
  bool pending = false;
  std::uint8_t left = 0;
};

// item: [n*] number, or nothing before a comma.
Item scan_item(Scan& scan, bool first_item, bool may_repeat, Repeat& repeat, float& value) {
  bool separator_seen = false;
  for (;;) {
    Number n;
    const bool repeat_allowed = may_repeat && !repeat.pending;
    const Took took = scan_number(scan, n, separator_seen, first_item, repeat_allowed);
    if (took == Took::kFault) return Item::kFault;
    if (took == Took::kRepeat) {  // the value to repeat follows
      if (n.count == 0 || n.minus) return Item::kFault;
      repeat = {true, n.count};
      continue;
    }
    value = n.result();
    if (n.digits > 0) return Item::kValue;
    if (repeat.pending) return Item::kNoValue;
    if (scan.last == ',') return Item::kEmpty;
    return !first_item && scan.at_end() ? Item::kLast : Item::kFault;
  }
}

}  // namespace

void PARSNM(const char* text, std::int16_t length, std::int16_t& NUSED, float* values,
            std::int16_t NMAX, std::int16_t& IERR) {
  IERR = 0;
  if (NMAX < 1 || NMAX > 255 || length < 1 || length > 255) {
    IERR = 1;
    NUSED = 0;
    return;
  }
  std::fill(values, values + NMAX, 0.0f);

  Scan scan{text, length};
  Repeat repeat;
  Item got = Item::kValue;
  float value = 0.0f;
  for (int item = 1;; ++item) {
    if (!repeat.pending) {  // a pending repeat stores its value again
      got = scan_item(scan, item == 1, NMAX != 1, repeat, value);
      if (got == Item::kFault) IERR = 1;
      if (got == Item::kFault || got == Item::kLast) break;
    }
    if (got == Item::kValue) values[item - 1] = value;
    if (repeat.pending) {
      if (repeat.left > 1) --repeat.left;
      else repeat.pending = false;
    }
    if (item == NMAX) break;
  }
  NUSED = static_cast<std::int16_t>(scan.position);
}

}  // namespace console
