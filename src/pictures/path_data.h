// SVG path data as short as it can be written and still show its points: in
// tenths of a point (a tenth is past what a reader can see), each point
// after the first relative to the one before, along an axis by h or v, and a
// command written once for a run of it.
#pragma once

#include <string>

namespace pictures {

class PathData {
 public:
  // A new subpath from (x, y), or a line on to it; in page points.
  void move(double x, double y);
  void line(double x, double y);
  bool empty() const { return text_.empty(); }
  // The "d" attribute's value; the data is then empty again.
  std::string take();

 private:
  void command(char letter);
  void number(long tenths);
  std::string text_;
  long x_ = 0, y_ = 0;  // the current point, in tenths
  char last_ = 0;       // the command of the run being written
};

// A number in tenths written short: "12.5", "-.5", "3".
void append_tenths(std::string& text, double value);

}  // namespace pictures
