// Drawing processes.
#include "pictures/drawing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Drawing processes: each job's line in the order the processes started,
// and the jobs a process did not live to end named with how it ended. Its
// standard streams are none of the session's.
TEST(ReportDrawing, EachJobsLineAndHowItsProcessEnded) {
  using Line = std::optional<std::string>;
  pictures::Drawing drawing;
  testing::internal::CaptureStdout();
  drawing.start({{[] { return Line(); }, "a"},
                 {[] { return Line("b failed"); }, "b"},
                 {[]() -> Line { throw std::runtime_error("c's fault"); }, "c"},
                 {[]() -> Line {
                    char byte;
                    std::fputs("to the screen?", stdout);
                    std::fflush(stdout);
                    if (::read(STDIN_FILENO, &byte, 1) != 0) return "d read the session's input";
                    return Line();
                  },
                  "d"}});
  drawing.start({{[]() -> Line { ::_exit(3); }, "e"}, {[] { return Line(); }, "f"}});
  drawing.start({{[] { return Line("g failed"); }, "g"},
                 {[]() -> Line {
                    std::raise(SIGKILL);
                    return Line();
                  },
                  "h"},
                 {[] { return Line(); }, "i"}});
  drawing.wait_all();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const std::vector<std::string> expected = {
      "b failed",
      "c: c's fault",
      "e: its drawing process ended with status 3",
      "f: its drawing process ended with status 3",
      "g failed",
      "h: its drawing process was ended by signal 9 (Killed), after the failure above",
      "i: its drawing process was ended by signal 9 (Killed), after the failure above"};
  EXPECT_EQ(drawing.failures(), expected);
}

}  // namespace
