// The progress line.
#include "study/progress.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "pc/write_all.h"

namespace study {
namespace {

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

// terminal_ implies writes_, so finish can test terminal_ alone.
Progress::Progress(bool writes) : writes_(writes), terminal_(writes && isatty(STDERR_FILENO) == 1) {}

void Progress::start(const std::string& method, const std::string& grid) {
  run_ = method + " on " + grid;
  // A terminal shows a run at once; a file only the runs that last.
  last_written_ = terminal_ ? -1e300 : 0;
}

void Progress::update(const std::string& phase, std::int64_t iterations, double elapsed_seconds) {
  if (!writes_) return;
  const double pace = terminal_ ? 0.1 : 10;
  // Measured from the last line written, not from fixed marks: in a file, updates at 4, 11, 19 and
  // 22 seconds write at 11 and 22.
  if (elapsed_seconds - last_written_ < pace) return;
  last_written_ = elapsed_seconds;
  write(run_ + ": " + phase + ", " + std::to_string(iterations) + " iterations, " +
        fixed(elapsed_seconds, 1) + " s");
}

void Progress::finish() {
  // Back to the line's start and erase to its end; skipped when no line was shown, so nothing else
  // on the terminal is wiped.
  if (terminal_ && line_shown_) pc::write_all(STDERR_FILENO, "\r\033[K");
  line_shown_ = false;
}

void Progress::write(const std::string& text) {
  if (terminal_) {
    // The erase after the text removes what a longer earlier line left behind.
    pc::write_all(STDERR_FILENO, "\r" + text + "\033[K");
    line_shown_ = true;
  } else {
    pc::write_all(STDERR_FILENO, "varno-study: " + text + "\n");
  }
}

}  // namespace study
