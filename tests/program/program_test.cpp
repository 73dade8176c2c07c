// The whole program on the stand-in machine: banner, help, the grid-size
// dialogue with its refusals, and the stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session.h"

namespace {

// Compared as whole rows, leading spaces included. These rows come before the coprocessor check,
// so they are expected even when the program then gives up.
const std::vector<std::string> kBanner = {
    "VARNO/V1.2: VARNO matrix solvers",
    "written by the VARNO developers",
    " solving Laplace's equation with Dirichlet boundary conditions",
    " (you can break out of iteration loop by tapping the space bar once)",
};

// The empty first row separates the help from the banner. The doubled spaces belong to the
// expected text, since rows are compared exactly.
const std::vector<std::string> kHelp = {
    "",
    "The number of X and Y grid points (NX,NY) can vary from 5,5 to 80,80.  Thus, the",
    "total  number  of  nodes  can  vary from 25 to 16320. The vector instruction set",
    "(VIS) can handle vectors of length up to 64K-bytes (16384 for  single  and  8192",
    "for  double precision). The solution cannot be displayed on the CRT if there are",
    "any more than 80 columns, thus the 80 restriction. Start off with NX,NY=10,10 or",
    "25,25. Then try 80,80 (be prepared to wait a while).",
};

// What a session with a coprocessor shows before its first prompt.
std::vector<std::string> banner_and_help() {
  std::vector<std::string> rows = kBanner;
  rows.insert(rows.end(), kHelp.begin(), kHelp.end());
  return rows;
}

// With nothing typed, the prompt's row ends at "NX,NY"; typed text would follow it after a space.
TEST(Program, EnterOnTheFirstPromptStops) {
  const Session session = run_session("\n");
  std::vector<std::string> expected = banner_and_help();
  expected.insert(expected.end(),
                  {"", "enter number of grid points NX,NY", "Stop - Program terminated."});
  EXPECT_EQ(lines_of(session.transcript), expected);
  EXPECT_EQ(session.status, 0);
}

// The whole transcripts are compared, so input that runs out must leave the same rows as an Enter,
// and the same status.
TEST(Program, EndOfInputActsAsEnter) {
  EXPECT_EQ(run_session("").transcript, run_session("\n").transcript);
  EXPECT_EQ(run_session("").status, 0);
}

// Sizes are rounded before they are judged: 2.4 becomes 2 and is refused, 80.5 becomes 81 and is
// refused, 2.5 becomes 3 and is accepted. The minimum is tested first, so 100,2 is too few
// although 100 is also too many, and a lone 10 counts as too few.
TEST(Program, RefusalsInOrderThenTheAcceptedGrid) {
  const Session session = run_session("2.4,10\n100,2\n10\n-5,10\n80.5,80\n2.5,3\n\n");
  std::vector<std::string> expected = banner_and_help();
  for (const auto& [typed, message] : std::vector<std::pair<std::string, std::string>>{
           {"2.4,10", "too few nodes (minimum is 3,3)"},
           {"100,2", "too few nodes (minimum is 3,3)"},
           {"10", "too few nodes (minimum is 3,3)"},
           {"-5,10", "too few nodes (minimum is 3,3)"},
           {"80.5,80", "too many nodes (maximum is 80,80)"},
       }) {
    // Each refusal adds three rows, a blank, the prompt with its echoed text and the message, and
    // then the prompt comes again.
    expected.insert(expected.end(), {"", "enter number of grid points NX,NY " + typed, message});
  }
  const auto rows = lines_of(session.transcript);
  ASSERT_GE(rows.size(), expected.size() + 2);
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + expected.size()), expected);
  EXPECT_EQ(rows[expected.size()], "");
  EXPECT_EQ(rows[expected.size() + 1], "enter number of grid points NX,NY 2.5,3");
  // The accepted grid is reported by its rounded sizes, 3 and 3, not by the 2.5 typed.
  EXPECT_EQ(rows[expected.size() + 2], "number of grid points= 3* 3=   9");
  EXPECT_EQ(rows.back(), "Stop - Program terminated.");
}

// Text that is no number ends the session like an Enter. The prompt must be the row just before
// the stop, which leaves no place for a message between them.
TEST(Program, AWordAtThePromptStopsWithoutAMessage) {
  const auto rows = lines_of(run_session("q\n").transcript);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[rows.size() - 2], "enter number of grid points NX,NY q");
  EXPECT_EQ(rows.back(), "Stop - Program terminated.");
}

// The size waiting in the input is never asked for: neither the help nor a prompt appears, and the
// status is still 0.
TEST(Program, WithoutACoprocessorOnlyTheBannerAndTheMessage) {
  const Session session = run_session("10,10\n", {.coprocessor = false, .queued_keys = "", .on_change = {}});
  std::vector<std::string> expected = kBanner;
  expected.insert(expected.end(),
                  {"no math coprocessor - find another machine", "Stop - Program terminated."});
  EXPECT_EQ(lines_of(session.transcript), expected);
  EXPECT_EQ(session.status, 0);
}

TEST(Program, TypedSizesRoundHalfUpAndKeepTheirSideOfThe16BitRange) {
  struct Case {
    float typed;
    std::int16_t size;
  };
  const float inf = std::numeric_limits<float>::infinity();
  for (const Case& c : std::vector<Case>{{2.5f, 3},
                                         {2.49f, 2},
                                         {80.5f, 81},
                                         {80.4f, 80},
                                         {10.0f, 10},
                                         {-5.0f, -5},
                                         {1.0e6f, INT16_MAX},
                                         {inf, INT16_MAX},
                                         {-1.0e6f, INT16_MIN},
                                         {-inf, INT16_MIN}}) {
    EXPECT_EQ(varno::grid_size(c.typed), c.size) << c.typed;
  }
}

// 9e38 is above the largest float, about 3.4e38, and must still be refused as too many. In 2,1e30
// the small size decides, as the minimum is tested first.
TEST(Program, HugeSizesAreRefusedByTheirRealValue) {
  const auto rows = lines_of(run_session("1e30,10\n10,9e38\n2,1e30\n").transcript);
  std::vector<std::string> messages;
  // Both refusals begin with "too" and no help row does, so this collects just the refusals, in
  // the order given.
  for (const auto& row : rows)
    if (row.starts_with("too")) messages.push_back(row);
  EXPECT_EQ(messages, (std::vector<std::string>{"too many nodes (maximum is 80,80)",
                                                "too many nodes (maximum is 80,80)",
                                                "too few nodes (minimum is 3,3)"}));
}

}  // namespace
