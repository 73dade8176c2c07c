// The time-of-day clock: seconds since midnight in single precision.
#pragma once

#include <cstdint>

namespace driver {

// The time of day from the operating system's time-of-day service.
void GETTOD(std::int16_t& hour, std::int16_t& minute, std::int16_t& second,
            std::int16_t& hundredths);

// Seconds elapsed since T0, seconds since midnight.
float ELAPSD(float T0);

// T := the seconds since midnight.
void TIMSEC(float& T);

}  // namespace driver
