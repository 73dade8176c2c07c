// A logarithmic scale for figures that span decades, and a floor below it
// where a value of exactly 0 is drawn, not dropped.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "pictures/canvas.h"

namespace pictures {

// A logarithmic scale over the positive values taken, in whole decades,
// with a floor below its lowest decade where a value of exactly 0 is drawn.
class LogScale {
 public:
  void take(double value) {
    if (value == 0) zero_ = true;
    if (!(value > 0) || !std::isfinite(value)) return;
    least_ = std::min(least_, std::log10(value));
    most_ = std::max(most_, std::log10(value));
  }
  // At most `decades` decades: the values below share the lowest.
  void keep_decades(int decades) { kept_ = decades; }

  // The lowest and highest decade, one decade when nothing positive was taken.
  double low() const {
    if (least_ > most_) return -1;
    const double low = std::floor(least_);
    const double top = high();
    return kept_ ? std::max(low, top - *kept_) : std::min(low, top - 1);
  }
  double high() const {
    return least_ > most_ ? 0 : std::max(std::ceil(most_), std::floor(least_) + 1);
  }
  bool has_zero() const { return zero_; }
  // Where a zero is drawn, and the lower end of an axis that shows it.
  double floor() const { return low() - 0.6; }
  double bottom() const { return zero_ ? floor() - 0.3 : low(); }
  // Where a value is drawn: the log of a positive value, a zero on the
  // floor; none for the others.
  std::optional<double> at(double value) const {
    if (value == 0) return floor();
    if (!(value > 0) || !std::isfinite(value)) return std::nullopt;
    return std::log10(value);
  }

 private:
  double least_ = std::numeric_limits<double>::infinity();
  double most_ = -std::numeric_limits<double>::infinity();
  bool zero_ = false;
  std::optional<int> kept_;
};

// The current viewport's y axis on `scale`, its window running from
// scale.bottom() to scale.high(): decades labelled on the left, and when
// the scale has zeros the floor, a grey line labelled 0 beneath them.
void log_y_axis(Canvas& canvas, const LogScale& scale);

}  // namespace pictures
