// The front ends: where the stand-in PC meets the real world. Each is a
// pc::Host; open_front_end.h chooses one at start.
#pragma once

#include <string_view>

#include "pc/machine.h"

namespace frontend {

// What every front end shares: it checks for pending signals at every key
// poll, so that a wait for a key can always be ended.
class FrontEnd : public pc::Host {
 public:
  void fetch_keys(pc::Machine& machine, bool wait) final;

 protected:
  // Moves typed keys into the keyboard buffer. With `wait`, waits a while
  // for one; it may return without one, and the machine then asks again.
  virtual void read_keys(pc::Machine& machine, bool wait) = 0;
};

// Writes all of `text` to the file descriptor, or ends the program with
// status 1 and the reason after `failure` ("cannot write the transcript").
void write_or_end(int fd, std::string_view text, const char* failure);

}  // namespace frontend
