// Writing a whole buffer to a file descriptor: the one write loop that the
// front ends, the crash handler and the report share.
#pragma once

#include <string_view>

namespace pc {

// Says whether the program is ending, so that a write must not wait.
using Ending = bool (*)();

// Writes all of `bytes` to `fd`, writing again after a partial write or an
// interrupted one, and waiting (poll) while a non-blocking descriptor is
// full. Once `ending` (when given) says yes, it waits no longer: it writes
// only what the descriptor takes at once, and gives up on the rest with
// EINTR. Returns 0, or the errno of the write that failed (EIO for a write
// that wrote nothing). Calls only poll(2) and write(2), so that a signal
// handler may use it.
int write_all(int fd, std::string_view bytes, Ending ending = nullptr);

// Whether a write to `fd` would take at least one byte now.
bool takes_bytes_now(int fd);

}  // namespace pc
