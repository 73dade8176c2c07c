// The processors of this process's affinity.
#include "analysis/processors.h"

#include <sched.h>

#include <algorithm>

namespace analysis {

std::size_t usable_processors() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 1;
  return static_cast<std::size_t>(std::max(1, CPU_COUNT(&allowed)));
}

}  // namespace analysis
