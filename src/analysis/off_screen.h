// Solver runs off the screen, for the report's analysis after a grid's
// timed runs: each on a stand-in PC of its own with no one at it, so that
// its progress rows and key polls touch nothing of the session's, and
// watched by an observer of its own. Such runs may go side by side on
// threads of their own; the timed runs never have anything beside them.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "console/line.h"

namespace analysis {

// What a run off the screen tells, and where it is broken off.
struct Watch {
  // The run is broken off, as a key would break it at its next poll, once
  // it has made this many error measures.
  std::size_t measures_at_most = std::numeric_limits<std::size_t>::max();
  std::function<void(float ERRN)> measured;              // each error measure
  std::function<void(float ALPHA, float BETA)> stepped;  // each conjugate-gradient step
};

// Runs `solve` off the screen on this thread, watched by `watch`; returns
// the number of error measures it made.
std::size_t run_off_screen(const Watch& watch,
                           const std::function<void(console::Line& LINE)>& solve);

// Runs each task once, on as many threads as there are usable processors
// (this one among them, the others kept for the process from their first
// call), and returns when all have ended; the first exception a task threw
// is thrown again then. A call made while those threads are busy with
// another (from one of its tasks, say) runs its tasks on its own thread.
void run_side_by_side(std::span<const std::function<void()>> tasks);

// Runs the tasks side by side, the longest first by the iterations each is
// expected to take, so that no long one is left to start when the others
// are ending.
void run_longest_first(std::vector<std::pair<std::size_t, std::function<void()>>> work);

}  // namespace analysis
