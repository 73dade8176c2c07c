// The whole program on the stand-in, fed arbitrary key bytes through the
// transcript front end: it always ends through its stop, at the latest once
// the keys run out, and ASan watches every node array (each an allocation of
// its own).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frontend/transcript.h"
#include "longest_input.h"
#include "main/varno.h"
#include "pc/machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::note_input_length(size);
  std::size_t next = 0;
  std::size_t written = 0;
  frontend::Transcript transcript(
      [&]() -> int { return next < size ? data[next++] : frontend::Transcript::kEndOfInput; },
      [&](std::string_view text) { written += text.size(); });
  pc::Machine machine(transcript);
  machine.set_clock({12, 0, 0, 0});
  const pc::Stopped end = varno::run_program(machine);
  if (end.status != 0) std::abort();
  if (machine.row_text(machine.shown_cursor().row - 1) != "Stop - Program terminated.")
    std::abort();
  return 0;
}
