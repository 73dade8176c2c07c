// A grid's document: its distances from the exact solution over the
// unknowns, its settings against its runs, runs that reached the limit or
// were broken off, and the analysis's figures under their names, as a
// session's report writes them.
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

// The analysis's figures, each under its name and of its shape, and
// consistent with one another: the seconds of a count are its iterations at
// the run's median time per iteration; the sweep's best ranges hold its
// least counts; the direct solves' x* the one of least residual.
TEST_F(ReportTest, TheAnalysisFiguresUnderTheirNames) {
  run_session("17,9\nnn\n");
  const json grid = read("001-17x9.json");
  for (const char* key : {"gauss_seidel", "sor", "sor_optimal", "hestenes_stiefel",
                          "sor_optimal_jordan"})
    EXPECT_TRUE(grid["theory"]["predicted_iterations"][key].is_number_integer()) << key;
  ASSERT_EQ(grid["direct"].size(), 2u);
  double least = 1;
  for (const json& solve : grid["direct"]) {
    EXPECT_TRUE(solve["method"].is_string());
    EXPECT_GT(solve["seconds"].get<double>(), 0);
    EXPECT_LT(solve["residual"].get<double>(), 1e-12);
    least = std::min(least, solve["residual"].get<double>());
  }
  for (const json& run : grid["runs"]) {
    const std::string name = run["solver"];
    const json& timing = run["timing"];
    EXPECT_EQ(timing["repeats"], 5) << name;
    EXPECT_LE(timing["min"].get<double>(), timing["median"].get<double>()) << name;
    EXPECT_LE(timing["median"].get<double>(), timing["max"].get<double>()) << name;
    const double each = timing["median"].get<double>() / run["iterations"].get<double>();
    EXPECT_TRUE(run["asymptotic"].is_boolean()) << name;
    for (const char* level : {"1e-1", "1e-2", "1e-3", "1e-4"}) {
      const json& reach = run["to_reach"][level];
      ASSERT_TRUE(reach["beyond_stop"].is_boolean()) << name << " " << level;
      EXPECT_DOUBLE_EQ(reach["seconds"].get<double>(), each * reach["iterations"].get<double>())
          << name << " " << level;
    }
    const json& fall = run["to_true_reduction"];
    ASSERT_EQ(fall.size(), 2u) << name << ": iterations and seconds";
    EXPECT_DOUBLE_EQ(fall["seconds"].get<double>(), each * fall["iterations"].get<double>());
    if (name == "Hestenes-Stiefel") {
      EXPECT_FALSE(run.contains("estimated_error"));
      const std::size_t steps = run["alpha"].size();
      ASSERT_EQ(run["ritz_values"].size(), steps);
      for (std::size_t k = 0; k < steps; ++k) {
        ASSERT_EQ(run["ritz_values"][k].size(), k + 1) << k;
        EXPECT_EQ(run["ritz_values"][k].front(), run["ritz_min"][k]) << k;
        EXPECT_EQ(run["ritz_values"][k].back(), run["ritz_max"][k]) << k;
      }
      EXPECT_EQ(run["true_residual_history"].size(), run["history"].size());
      EXPECT_EQ(run["energy_bound_holds"], true);
    } else {
      EXPECT_NEAR(run["estimated_error"].get<double>(),
                  as_single(run["errn"]) / (1 - run["predicted_factor"].get<double>()), 1e-12)
          << name;
    }
  }
  for (const char* best : {"omega_best_measured", "omega_best_stopping_test"}) {
    const json& range = grid[best];
    EXPECT_LE(range["omega_low"].get<double>(), range["omega_high"].get<double>()) << best;
    int fewest = 1 << 30;
    for (const json& run : grid["omega_sweep"]) {
      const json count = std::string(best) == "omega_best_measured"
                             ? run["to_true_reduction"]["iterations"]
                             : run["iterations"];
      fewest = std::min(fewest, count.get<int>());
    }
    EXPECT_EQ(range["iterations"], fewest) << best;
  }
  EXPECT_EQ(as_single(grid["omega_optimal_run"]["omega"]),
            static_cast<float>(grid["theory"]["omega_optimal"].get<double>()));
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
    // The first update of x whose true error is below the max and the rms:
    // within the run, where its history says; else past its stop, where the
    // run continued got below it, or never.
    const bool steps = run["solver"] == "Hestenes-Stiefel";  // its measure k is of x after k - 1 steps
    for (const char* key : {"max", "rms"}) {
      const double level = d[key].get<double>();
      const json& history = run["true_error_history"];
      const json& below = run["below_discretisation"][key];
      json first = nullptr;
      for (std::size_t k = 0; k < history.size(); ++k)
        if (history[k].get<double>() < level) {
          first = steps ? k : k + 1;
          break;
        }
      if (!first.is_null()) {
        EXPECT_EQ(below, first) << name << " " << key;
      } else if (!below.is_null()) {
        EXPECT_GE(below.get<std::size_t>(), history.size()) << name << " " << key;
        EXPECT_LT(run["continued"]["max_error"].get<double>(), level) << name << " " << key;
      } else {
        EXPECT_GE(run["continued"]["max_error"].get<double>(), level) << name << " " << key;
      }
    }
  }
  EXPECT_GE(grid["runs"][0]["modes"].back()["share_11"].get<double>(), 0.99);
  EXPECT_EQ(grid["runs"][0]["modes"].back()["iteration"], grid["runs"][0]["iterations"]);
  EXPECT_LT(grid["runs"][2]["modes"].back()["share_11"].get<double>(), 0.1);
  EXPECT_FALSE(grid["runs"][2]["below_discretisation"]["max"].is_null());
}

}  // namespace
