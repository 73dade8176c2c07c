// The study's command line: what each line asks for, and the exact reason
// for each one refused.
#include "study/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using study::Grid;

// Wraps the parser for the tests below. The vector is taken by value so that a case can pass a
// braced list. What comes back is a variant holding Options, Refusal, Help or Version, and each
// test checks or takes out the alternative it expects.
study::Request read(std::vector<std::string> arguments) { return study::read_options(arguments); }

// The grids a line asks for. A refusal is reported with its reason as a non-fatal failure, since
// gtest's ASSERT macros cannot be used in a function that returns a value; the empty list then
// returned fails the caller's comparison too.
std::vector<Grid> grids_of(std::vector<std::string> arguments) {
  const study::Request request = read(arguments);
  const auto* options = std::get_if<study::Options>(&request);
  if (options == nullptr) {
    ADD_FAILURE() << "refused: " << std::get<study::Refusal>(request).reason;
    return {};
  }
  return options->grids;
}

TEST(StudyOptions, GridsAsAListOrADoublingRange) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<Grid> grids;
  };
  // No arguments give the three default grids. A range doubles from FIRST while it does not pass
  // LAST: 80..2560 ends on its last side exactly, 100..399 stops at 200 because 400 is over, and
  // 5..5 is a single grid.
  const Case cases[] = {
      {{}, {{80, 80}, {160, 160}, {320, 320}}},
      {{"--grids", "80x80,160x40"}, {{80, 80}, {160, 40}}},
      {{"--grids=3x3"}, {{3, 3}}},
      {{"--sides", "80..2560"}, {{80, 80}, {160, 160}, {320, 320}, {640, 640}, {1280, 1280}, {2560, 2560}}},
      {{"--sides=100..399"}, {{100, 100}, {200, 200}}},
      {{"--sides", "5..5"}, {{5, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    EXPECT_EQ(grids_of(c.arguments), c.grids);
  }
}

TEST(StudyOptions, SettingsTakenAsGiven) {
  // Kept in a named variable because options below is a reference into it. The arguments mix the
  // two spellings, a value after a space and one after an equals sign.
  const study::Request request =
      read({"--methods", "cg,cg_mg", "--budget", "2.5", "--report=out", "--scaling", "strong",
            "--grids", "2560x2560"});
  const auto& options = std::get<study::Options>(request);
  // Fatal, so that the two elements are not read from a shorter list.
  ASSERT_EQ(options.methods.size(), 2u);
  EXPECT_EQ(options.methods[0].family, study::Family::cg);
  EXPECT_EQ(options.methods[1].family, study::Family::cg_mg);
  // 2.5 has an exact binary form, so plain equality holds for the parsed number.
  EXPECT_EQ(options.budget_seconds, 2.5);
  EXPECT_EQ(options.report, "out");
  EXPECT_EQ(options.scaling, study::Scaling::strong);

  const study::Request defaults = read({});
  const auto& all = std::get<study::Options>(defaults);
  EXPECT_EQ(all.methods.size(), study::all_methods().size());
  EXPECT_EQ(all.budget_seconds, 60);

  const study::Request weak_request = read({"--scaling", "weak", "--per-process", "100"});
  const auto& weak = std::get<study::Options>(weak_request);
  // Weak scaling leaves the list empty: the grid depends on the process layout, and only the side
  // per process is stored.
  EXPECT_TRUE(weak.grids.empty());
  EXPECT_EQ(weak.per_process_side, 100);
  // Each process's part side by side: 100 by 100 unknowns each.
  EXPECT_EQ(study::weak_grid(100, 2, 1), (Grid{202, 102}));
}

TEST(StudyOptions, RefusalsSayWhy) {
  struct Case {
    std::vector<std::string> arguments;
    const char* reason;
  };
  // A list is refused whole and quoted whole, even when only one item is bad, as with 'cg,jacobi'
  // or the trailing comma. Three nodes are the least that leave an interior one, so 2x80 fails
  // where 3x3 passed above. Some lines are refused for their combination alone: 80..160 is valid
  // by itself, but it means two grids and strong scaling takes one.
  const Case cases[] = {
      {{"--frobnicate"}, "unknown argument '--frobnicate'"},
      {{"80x80"}, "unknown argument '80x80'"},
      {{"--grids"}, "--grids needs a value"},
      {{"--grids", "80"}, "--grids takes NXxNY,... with 3 or more nodes each way, not '80'"},
      {{"--grids", "2x80"}, "--grids takes NXxNY,... with 3 or more nodes each way, not '2x80'"},
      {{"--grids", "80x80,"}, "--grids takes NXxNY,... with 3 or more nodes each way, not '80x80,'"},
      {{"--grids", "+80x80"}, "--grids takes NXxNY,... with 3 or more nodes each way, not '+80x80'"},
      {{"--grids", "99999999999x3"},
       "--grids takes NXxNY,... with 3 or more nodes each way, not '99999999999x3'"},
      {{"--sides", "160..80"}, "--sides takes FIRST..LAST, 3 <= FIRST <= LAST, not '160..80'"},
      {{"--grids", "80x80", "--sides", "80..160"}, "give the grids once, with --grids or --sides"},
      {{"--methods", "cg,jacobi"},
       "--methods takes all or some of gauss_seidel, sor, sor_optimal, cg, cg_icc, cg_gamg, "
       "cg_boomeramg, cg_mg, cholesky, sine_transform, not 'cg,jacobi'"},
      {{"--budget", "0"}, "--budget takes a positive number of seconds, not '0'"},
      {{"--budget", "inf"}, "--budget takes a positive number of seconds, not 'inf'"},
      {{"--budget", "1s"}, "--budget takes a positive number of seconds, not '1s'"},
      {{"--scaling", "both"}, "--scaling takes strong or weak, not 'both'"},
      {{"--scaling", "strong", "--sides", "80..160"}, "--scaling strong takes one grid"},
      {{"--scaling", "weak", "--grids", "80x80"}, "--scaling weak sizes its grid itself, from --per-process"},
      {{"--per-process", "640"}, "--per-process belongs to --scaling weak"},
      {{"--report="}, "--report needs a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const study::Request request = read(c.arguments);
    // Fatal, because std::get on the next line would throw if the line had been accepted.
    ASSERT_TRUE(std::holds_alternative<study::Refusal>(request));
    EXPECT_EQ(std::get<study::Refusal>(request).reason, c.reason);
  }
  // Help is the answer even after a valid --grids.
  EXPECT_TRUE(std::holds_alternative<study::Help>(read({"--grids", "80x80", "--help"})));
  EXPECT_TRUE(std::holds_alternative<study::Version>(read({"--version"})));
}

}  // namespace
