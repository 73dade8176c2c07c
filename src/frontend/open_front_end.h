// The choice of front end, made once at start.
#pragma once

#include <memory>

#include "pc/machine.h"

namespace frontend {

// The terminal when standard input and output are both terminals and the
// terminal can be driven (in line mode when it cannot move its cursor),
// else a transcript on file descriptors 0 and 1.
std::unique_ptr<pc::Host> open_front_end();

}  // namespace frontend
