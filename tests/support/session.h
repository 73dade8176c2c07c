// Runs the whole program on a fresh stand-in machine, typing `input` as the
// transcript front end would, with the clock stopped at noon.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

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
  std::function<void(pc::Machine&)> on_change;  // at every change of the screen
};

// The transcript front end, with a look at every change of the screen.
struct WatchedTranscript : frontend::Transcript {
  using frontend::Transcript::Transcript;
  std::function<void(pc::Machine&)> on_change;
  void touched(pc::Machine& machine) override {
    if (on_change) on_change(machine);
  }
};

inline Session run_session(const std::string& input, const SessionOptions& options = {}) {
  Session session;
  std::size_t next = 0;
  WatchedTranscript transcript(
      [&]() -> int {
        return next < input.size() ? static_cast<unsigned char>(input[next++])
                                   : frontend::Transcript::kEndOfInput;
      },
      [&](std::string_view text) { session.transcript += text; });
  transcript.on_change = options.on_change;
  pc::Machine machine(transcript, {.coprocessor_fitted = options.coprocessor});
  machine.set_clock({12, 0, 0, 0});
  for (char key : options.queued_keys) machine.type_key(static_cast<std::uint8_t>(key));
  session.status = varno::run_program(machine).status;
  return session;
}

// A transcript split into its lines.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
