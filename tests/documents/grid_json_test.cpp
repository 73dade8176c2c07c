// A grid's document: its distances from the exact solution over the
// unknowns, its settings against its runs, and runs that reached the limit
// or were broken off, as a session's report writes them.
#include "documents/grid_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "record/record.h"
#include "report_session.h"
#include "session.h"

namespace {

using nlohmann::json;

// The distances from the exact solution are taken over the unknowns, as
// worked out here from the stored solutions; the boundary, given, is left out.
TEST_F(ReportTest, DistancesOverTheUnknowns) {
  run_session("3,80\nnn10,10\nnn\n");
  struct Case {
    const char* file;
    int nx, ny;
  };
  for (const Case& c : {Case{"001-3x80.json", 3, 80}, Case{"002-10x10.json", 10, 10}}) {
    const json grid = read(c.file);
    EXPECT_EQ(grid["nodes"], c.nx * c.ny) << c.file;
    EXPECT_EQ(grid["unknowns"], (c.nx - 2) * (c.ny - 2)) << c.file;
    for (int s = 0; s < 3; ++s) {
      const json& run = grid["runs"][s];
      const json& x = grid["solutions"][record::solver_key(static_cast<solvers::Solver>(s))];
      double worst = 0, squares = 0, all_squares = 0;
      for (int J = 0; J < c.ny; ++J)
        for (int I = 0; I < c.nx; ++I) {
          const double error = std::fabs(as_single(x[J][I]) - grid["exact"][J][I].get<double>());
          all_squares += error * error;
          if (I == 0 || J == 0 || I == c.nx - 1 || J == c.ny - 1) continue;
          worst = std::max(worst, error);
          squares += error * error;
        }
      const std::string name = std::string(c.file) + " " + run["solver"].get<std::string>();
      const double rms = run["rms_error"].get<double>();
      EXPECT_DOUBLE_EQ(rms, std::sqrt(squares / grid["unknowns"].get<int>())) << name;
      EXPECT_NE(rms, std::sqrt(all_squares / grid["nodes"].get<int>())) << name;
      EXPECT_DOUBLE_EQ(run["max_error"].get<double>(), worst) << name;
    }
  }
}

// A grid's settings say what its runs were given and how they stopped.
TEST_F(ReportTest, TheSettingsOfAGridAgainstItsRuns) {
  run_session("3,3\nnn10,10\nnn\n");
  for (const char* file : {"001-3x3.json", "002-10x10.json"}) {
    const json grid = read(file);
    const json& settings = grid["settings"];
    EXPECT_EQ(settings["iteration_limit"], grid["nodes"]) << file;
    for (int s = 0; s < 3; ++s) {
      const json& run = grid["runs"][s];
      const auto solver = static_cast<solvers::Solver>(s);
      const std::string name = std::string(file) + " " + run["solver"].get<std::string>();
      EXPECT_EQ(settings["error_measures"][record::solver_key(solver)],
                record::error_measure(solver))
          << name;
      const json& history = run["history"];
      ASSERT_LE(history.size(), settings["iteration_limit"].get<std::size_t>()) << name;
      // The stopping test: only the last measure is below the factor times ERR0.
      const float level = as_single(settings["stopping_factor"]) * as_single(run["err0"]);
      for (std::size_t i = 0; i + 1 < history.size(); ++i)
        ASSERT_GE(as_single(history[i]), level) << name << " " << i;
      EXPECT_EQ(as_single(history.back()) < level, run["outcome"] == "converged") << name;
    }
    // Each side holds its value in the exact solution, which equals B there,
    // and the sides cover the boundary once.
    const int nx = grid["nx"], ny = grid["ny"];
    auto on_side = [&](const std::string& nodes, int I, int J) {
      if (nodes == "column 1 (I = 1)") return I == 1;
      if (nodes == "column NX (I = NX)") return I == nx;
      if (nodes == "row 1 (J = 1) between the columns") return J == 1 && I > 1 && I < nx;
      if (nodes == "row NY (J = NY) between the columns") return J == ny && I > 1 && I < nx;
      ADD_FAILURE() << "a side not known here: " << nodes;
      return false;
    };
    for (int J = 1; J <= ny; ++J)
      for (int I = 1; I <= nx; ++I) {
        int sides = 0;
        for (const json& side : settings["boundary"])
          if (on_side(side["nodes"], I, J)) {
            ++sides;
            EXPECT_EQ(grid["exact"][J - 1][I - 1].get<double>(), side["value"].get<double>())
                << file << " node " << I << "," << J;
          }
        const bool boundary = I == 1 || J == 1 || I == nx || J == ny;
        EXPECT_EQ(sides, boundary ? 1 : 0) << file << " node " << I << "," << J;
      }
  }
  // The 3 by 3 grid's one unknown starts at zero: Gauss-Seidel's first change
  // is its new value 0.5, SOR's that times omega; SOR ends at the limit.
  const json small = read("001-3x3.json");
  EXPECT_EQ(as_single(small["runs"][0]["err0"]), 0.5f);
  EXPECT_EQ(as_single(small["runs"][1]["err0"]), 0.5f * as_single(small["settings"]["omega"]));
  EXPECT_EQ(small["runs"][1]["outcome"], "limit");
  EXPECT_EQ(small["runs"][1]["history"].size(), small["settings"]["iteration_limit"]);
  EXPECT_EQ(small["settings"]["iteration_limit"], 9);
}

TEST_F(ReportTest, TheSorLimitAndABreak) {
  // A key typed while Gauss-Seidel shows its 50th iteration on the 80 by 80
  // grid breaks the run at the next poll.
  bool typed = false;
  run_session("3,3\nnn80,80\nnn\n",
              {.coprocessor = true, .queued_keys = "", .on_change = [&](pc::Machine& m) {
                 if (!typed && m.row_text(m.shown_cursor().row).starts_with("iteration=   50")) {
                   m.type_key(' ');
                   typed = true;
                 }
               }});
  const json small = read("001-3x3.json");
  EXPECT_EQ(small["runs"][1]["outcome"], "limit");
  EXPECT_EQ(small["runs"][1]["ifail"], 3);
  EXPECT_EQ(small["runs"][1]["history"].size(), 9u);
  const json large = read("002-80x80.json");
  EXPECT_EQ(large["runs"][0]["outcome"], "break");
  EXPECT_EQ(large["runs"][0]["ifail"], 2);
  EXPECT_EQ(large["runs"][0]["history"].size(), 50u);
  EXPECT_EQ(large["runs"][0]["replay_matches"], true)
      << "the replay is broken off where the run was";
  EXPECT_EQ(large["runs"][0]["true_error_history"].size(), 50u);
  EXPECT_EQ(small["runs"][1]["replay_matches"], true);
  EXPECT_EQ(small["runs"][1]["true_error_history"].size(), 9u);
  EXPECT_EQ(large["runs"][1]["outcome"], "converged");
}

// Each run's error in modes and where its true error fell below x*'s own
// distance from the continuous solution, as the document gives them and
// as worked out here from its histories.
TEST_F(ReportTest, TheModesAndTheDiscretisation) {
  run_session("80,80\nnn\n");
  const json grid = read("001-80x80.json");
  const json& d = grid["discretisation"];
  for (const char* key : {"max", "rms", "interior_max"}) ASSERT_TRUE(d[key].is_number()) << key;
  EXPECT_GT(d["max"].get<double>(), d["rms"].get<double>());
  EXPECT_GT(d["rms"].get<double>(), d["interior_max"].get<double>());
  ASSERT_EQ(d["at"].size(), 2u);
  for (int s = 0; s < 3; ++s) {
    const json& run = grid["runs"][s];
    const std::string name = run["solver"];
    const json& modes = run["modes"];
    ASSERT_GE(modes.size(), 2u) << name;
    EXPECT_EQ(modes.front()["iteration"], 0) << name;
    for (const json& at : modes) {
      for (const char* key : {"share_11", "share_smooth", "share_rough"}) {
        EXPECT_GE(at[key].get<double>(), 0) << name << " " << key;
        EXPECT_LE(at[key].get<double>(), 1) << name << " " << key;
      }
      EXPECT_GE(at["share_smooth"].get<double>(), at["share_11"].get<double>()) << name;
      ASSERT_EQ(at["top"].size(), 5u) << name;
      for (std::size_t n = 0; n < 5; ++n) {
        const json& mode = at["top"][n];
        ASSERT_EQ(mode.size(), 3u) << name;
        EXPECT_GE(mode[0].get<int>(), 1) << name;
        EXPECT_LE(mode[1].get<int>(), 78) << name;
        if (n > 0) {
          EXPECT_LE(mode[2].get<double>(), at["top"][n - 1][2].get<double>()) << name;
        }
      }
      if (at["top"][0][0] == 1 && at["top"][0][1] == 1) {
        EXPECT_EQ(at["top"][0][2], at["share_11"]) << name;
      }
    }
    // The first iteration whose true error is below the max and the rms.
    for (const char* key : {"max", "rms"}) {
      const json& history = run["true_error_history"];
      json first = nullptr;
      for (std::size_t k = 0; k < history.size(); ++k)
        if (history[k].get<double>() < d[key].get<double>()) {
          first = k + 1;
          break;
        }
      EXPECT_EQ(run["below_discretisation"][key], first) << name << " " << key;
    }
  }
  EXPECT_GE(grid["runs"][0]["modes"].back()["share_11"].get<double>(), 0.99);
  EXPECT_EQ(grid["runs"][0]["modes"].back()["iteration"], grid["runs"][0]["iterations"]);
  EXPECT_LT(grid["runs"][2]["modes"].back()["share_11"].get<double>(), 0.1);
  EXPECT_FALSE(grid["runs"][2]["below_discretisation"]["max"].is_null());
}

}  // namespace
