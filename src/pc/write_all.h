// Writing a whole buffer to a file descriptor: the one write loop that the
// front ends, the crash handler and the report share.
#pragma once

#include <string_view>

namespace pc {

// Says whether the program is ending, so that a write must not wait.
using Ending = bool (*)();

// Writes all of `bytes` to `fd`, writing again after a partial write or an
// interrupted one, and waiting (poll) while a non-blocking descriptor is
// full; a wait that fails but for a signal fails the write. Once `ending` (when given) says yes, it waits no longer: each write
// is made non-blocking, and what the descriptor does not take at once is
// given up with EINTR. Returns 0, or the errno of the write or wait that failed
// (EIO for a write that wrote nothing). Calls only async-signal-safe functions,
// so that a signal handler may use it.
int write_all(int fd, std::string_view bytes, Ending ending = nullptr);

}  // namespace pc
