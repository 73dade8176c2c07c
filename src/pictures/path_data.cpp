// Short path data.
#include "pictures/path_data.h"

#include <cmath>
#include <cstdlib>

namespace pictures {
namespace {

void append_count(std::string& text, long tenths) {
  if (tenths < 0) text += '-';
  const long size = std::labs(tenths);
  if (size >= 10) text += std::to_string(size / 10);
  if (size % 10 != 0) {
    text += '.';
    text += static_cast<char>('0' + size % 10);
  } else if (size < 10) {
    text += '0';
  }
}

}  // namespace

void append_tenths(std::string& text, double value) { append_count(text, std::lround(value * 10)); }

void PathData::command(char letter) {
  if (letter != last_) text_ += letter;
  last_ = letter;
}

// A number after the one before: a space between them unless its sign
// parts them.
void PathData::number(long tenths) {
  const char before = text_.empty() ? 'M' : text_.back();
  if (tenths >= 0 && (before == '.' || (before >= '0' && before <= '9'))) text_ += ' ';
  append_count(text_, tenths);
}

void PathData::move(double x, double y) {
  const long tx = std::lround(x * 10), ty = std::lround(y * 10);
  // The first moveto of a path is absolute even when written relative, and
  // pairs after an m are lines: "m10 10 5 0" is "M10,10 L15,10".
  command('m');
  number(tx - x_);
  number(ty - y_);
  x_ = tx, y_ = ty;
  last_ = 'l';
}

void PathData::line(double x, double y) {
  const long tx = std::lround(x * 10), ty = std::lround(y * 10);
  if (ty == y_) {
    command('h');
    number(tx - x_);
  } else if (tx == x_) {
    command('v');
    number(ty - y_);
  } else {
    command('l');
    number(tx - x_);
    number(ty - y_);
  }
  x_ = tx, y_ = ty;
}

std::string PathData::take() {
  std::string text;
  text.swap(text_);
  x_ = y_ = 0;
  last_ = 0;
  return text;
}

}  // namespace pictures
