// The time of day from the system's clock.
#include "pc/clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace pc {

TimeOfDay local_time_of_day() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto since_second = now - std::chrono::system_clock::from_time_t(seconds);
  const int hundredths = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since_second).count() / 10);
  // A leap second makes tm_sec 60 and is told as 59. The clamp keeps the hundredths within 0 to 99
  // even where to_time_t rounds up and leaves a negative remainder.
  return {local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), std::clamp(hundredths, 0, 99)};
}

}  // namespace pc
