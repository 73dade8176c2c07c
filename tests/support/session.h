// Runs the whole program on a fresh stand-in machine, typing `input` as the
// transcript front end would, with the clock stopped at noon.
#pragma once

#include <string>

#include "frontend/transcript.h"
#include "main/varno.h"
#include "pc/machine.h"

struct Session {
  std::string transcript;
  int status = -1;
};

struct SessionOptions {
  bool coprocessor = true;
  std::string queued_keys;  // already in the keyboard buffer when the program starts
};

inline Session run_session(const std::string& input, const SessionOptions& options = {}) {
  Session session;
  std::size_t next = 0;
  frontend::Transcript transcript(
      [&]() -> int {
        return next < input.size() ? static_cast<unsigned char>(input[next++])
                                   : frontend::Transcript::kEndOfInput;
      },
      [&](std::string_view text) { session.transcript += text; });
  pc::Machine machine(transcript);
  machine.coprocessor_fitted = options.coprocessor;
  machine.set_clock({12, 0, 0, 0});
  for (char key : options.queued_keys) machine.type_key(static_cast<std::uint8_t>(key));
  session.status = varno::run_program(machine).status;
  return session;
}
