// GETTOD, ELAPSD and TIMSEC.
#include "driver/clock.h"

#include "pc/machine.h"

namespace driver {

void GETTOD(std::int16_t& hour, std::int16_t& minute, std::int16_t& second,
            std::int16_t& hundredths) {
  const pc::TimeOfDay now = pc::Machine::current().time_of_day();
  hour = static_cast<std::int16_t>(now.hour);
  minute = static_cast<std::int16_t>(now.minute);
  second = static_cast<std::int16_t>(now.second);
  hundredths = static_cast<std::int16_t>(now.hundredths);
}

// Narrowing to float waits until the return. At 01:02:03.50 with T0 = 3720 the sum runs 3600,
// 3720, 3720.5, then 0.5 once T0 is off, and 3.5 with the seconds.
float ELAPSD(float T0) {
  std::int16_t hour, minute, second, hundredths;
  GETTOD(hour, minute, second, hundredths);
  // ((hour*3600 + minute*60) + hundredths/100) - T0 + second, at 64-bit precision
  long double elapsed = static_cast<long double>(hour) * 3600.0f;
  elapsed += static_cast<long double>(minute) * 60.0f;
  elapsed += static_cast<long double>(hundredths) / 100.0f;
  elapsed -= T0;
  elapsed += second;
  return static_cast<float>(elapsed);
}

// Late in the day neighbouring floats lie 1/128 s apart, which limits the difference of two
// readings.
void TIMSEC(float& T) { T = ELAPSD(0.0f); }

}  // namespace driver
