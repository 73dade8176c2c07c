// SIGTERM, SIGHUP and SIGINT end the program cleanly: a handler notes the
// signal, and the front end ends the program at its next look at the input.
#pragma once

namespace frontend {

// Installs the handlers, without SA_RESTART, so that a blocked read returns.
void catch_ending_signals();

// Ends the program (status 128 + the signal) when one has arrived.
void end_on_signal();

}  // namespace frontend
