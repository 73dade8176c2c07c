// What the front ends share: the key poll and the write.
#include "frontend/front_end.h"

#include <cstring>
#include <string>

#include "frontend/signals.h"
#include "pc/runtime.h"
#include "pc/write_all.h"

namespace frontend {

void FrontEnd::fetch_keys(pc::Machine& machine, bool wait) {
  end_on_signal();
  read_keys(machine, wait);
}

void write_or_end(int fd, std::string_view text, const char* failure) {
  if (const int error = pc::write_all(fd, text, ending_signal_noted); error != 0)
    end_for_failed_write(error, failure);
}

void end_for_failed_write(int error, const char* failure) {
  end_on_signal();
  throw pc::Stopped{1, std::string("varno: ") + failure + ": " + std::strerror(error)};
}

}  // namespace frontend
