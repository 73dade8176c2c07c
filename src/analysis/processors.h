// How many processors the report's work beside the session may use.
#pragma once

#include <cstddef>

namespace analysis {

// The processors this process may run on (its affinity, as taskset sets
// it), at least 1.
std::size_t usable_processors();

}  // namespace analysis
