// The time of day, as the BIOS gives it.
#pragma once

namespace pc {

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

// The local time now, to the hundredth of a second.
TimeOfDay local_time_of_day();

}  // namespace pc
