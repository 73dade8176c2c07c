// The main program: title and help, the coprocessor probe, and the loop that
// reads a grid size and hands each accepted grid to the test driver.
#pragma once

#include <cstdint>

#include "pc/machine.h"
#include "pc/runtime.h"

namespace varno {

// The main routine. It never returns: it ends through the run time's stop.
[[noreturn]] void VARNO();

// The program's whole life on a machine: the run time's start-up (fresh
// static data), the main routine, then the front end's finish. Returns how
// the program ended; a fault becomes status 1 with its reason.
pc::Stopped run_program(pc::Machine& machine);

// A typed size rounded half up (2.5 gives 3), as a 16-bit integer; a value
// beyond the 16-bit range keeps its side of it.
std::int16_t grid_size(float typed);

}  // namespace varno
