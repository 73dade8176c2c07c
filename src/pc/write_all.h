// Writing a whole buffer to a file descriptor: the one write loop that the
// front ends, the crash handler and the report share.
#pragma once

#include <string_view>

namespace pc {

// Writes all of `bytes` to `fd`, writing again after a partial write or an
// interrupted one. Returns 0, or the errno of the write that failed (EIO
// for a write that wrote nothing). Calls only write(2), so that a signal
// handler may use it.
int write_all(int fd, std::string_view bytes);

}  // namespace pc
