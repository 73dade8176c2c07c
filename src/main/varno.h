// The main program: title and help, the coprocessor probe, and the loop that
// reads a grid size and hands each accepted grid to the test driver.
#pragma once

#include <cstdint>

#include "pc/runtime.h"

namespace varno {

// The main routine. It never returns: it ends through the run time's stop.
[[noreturn]] void VARNO();

// The run time's start-up: fresh static data, then the main routine on the
// installed machine. Returns how the program ended.
pc::Stopped run_program();

// A typed size rounded half up (2.5 gives 3), as a 16-bit integer; a value
// beyond the 16-bit range keeps its side of it.
std::int16_t grid_size(float typed);

}  // namespace varno
