// The report of a session: what it keeps agrees with what the screen showed,
// the session does not change by one character, and a grid without an
// exact solution is reported all the same.
#include "report/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analysis/exact.h"
#include "console/fields.h"
#include "console/line.h"
#include "documents/contents.h"
#include "driver/tstrun.h"
#include "pc/machine.h"
#include "solvers/pace.h"
#include "problem.h"
#include "recorded_grid.h"
#include "report_session.h"
#include "session.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The value as the console's line writer sets it, leading blanks included, so that it can be
// compared with columns cut from the screen. The underscore falls just past the width and is cut
// off.
std::string fixed(float value, int width, int decimals) {
  console::Line line{};
  console::LineWriter(line).fixed(value, width, decimals).text("_");
  return std::string(line.data(), static_cast<std::size_t>(width));
}

// The same for the error reduction, which takes seven columns with no decimals.
std::string exponent(float value) {
  console::Line line{};
  console::LineWriter(line).exponent(value, 7, 0).text("_");
  return std::string(line.data(), 7);
}

// The progress rows of a session, one list per run, as each was shown.
struct ProgressRows {
  // Indexed by grid times three plus solver, in the order the runs were shown.
  std::vector<std::vector<std::string>> runs;
  // Called at every change of the machine, so it sees a row half written and also many times over.
  // A row counts once it has its full 31 columns and differs from the last one kept. Iteration 1
  // in columns 10 to 14 opens a new run, unless it is the row just kept. The first full row must
  // therefore be an iteration 1, since there is no list to add to before it.
  void look(pc::Machine& machine) {
    const std::string row = machine.row_text(machine.shown_cursor().row);
    if (!row.starts_with("iteration=") || row.size() != 31) return;
    if (row.substr(10, 5) == "    1" && (runs.empty() || runs.back().back() != row))
      runs.emplace_back();
    if (runs.back().empty() || runs.back().back() != row) runs.back().push_back(row);
  }
};

// Runs one input twice, first unobserved and then with the report listening, and compares the two
// transcripts. The JSON files are then checked against the rows and lines caught from the second
// session.
TEST_F(ReportTest, ThreeGridsKeepWhatTheScreenShowed) {
  const std::string input = "10,10\ny\rn25,25\nnn4,6\nnn\n";
  const Session without = [&] {
    // Lives only inside the lambda, so the report hears the second session alone. Were it to hear
    // both, session.json would name six grids instead of three.
    const solvers::Observing none(nullptr);
    return run_session(input);
  }();
  ProgressRows progress;
  const Session with =
      run_session(input, {.coprocessor = true, .queued_keys = "", .on_change = [&](pc::Machine& m) {
                            progress.look(m);
                          }});
  // Has to come before any file is read, because the session's files and the pictures may still be
  // waiting to be written.
  report->finish();  // as the program's end does
  EXPECT_EQ(with.transcript, without.transcript) << "the clock is stopped: not even CPU differs";
  EXPECT_EQ(with.status, 0);
  EXPECT_TRUE(report->failures().empty());

  const std::vector<std::string> rows = lines_of(with.transcript);
  std::vector<std::string> report_lines;
  for (const std::string& row : rows)
    if (row.starts_with("error reduction ")) report_lines.push_back(row);
  // Three grids by three solvers. The lookups by g * 3 + s below rely on both lists having exactly
  // nine entries.
  ASSERT_EQ(report_lines.size(), 9u);
  ASSERT_EQ(progress.runs.size(), 9u);

  const char* files[] = {"001-10x10.json", "002-25x25.json", "003-4x6.json"};
  const int sizes[][2] = {{10, 10}, {25, 25}, {4, 6}};
  const char* names[] = {"Gauss-Seidel", "SOR", "Hestenes-Stiefel"};
  for (int g = 0; g < 3; ++g) {
    const json grid = read(files[g]);
    EXPECT_EQ(grid["nx"], sizes[g][0]);
    EXPECT_EQ(grid["ny"], sizes[g][1]);
    EXPECT_EQ(grid["nodes"], sizes[g][0] * sizes[g][1]);
    ASSERT_EQ(grid["runs"].size(), 3u);
    for (int s = 0; s < 3; ++s) {
      const json& run = grid["runs"][s];
      const std::string name = std::string(files[g]) + " " + names[s];
      EXPECT_EQ(run["solver"], names[s]) << name;
      EXPECT_EQ(run["outcome"], "converged") << name;
      EXPECT_EQ(run["ifail"], 0) << name;
      const json& history = run["history"];
      EXPECT_EQ(run["iterations"], history.size()) << name;
      const std::vector<std::string>& shown = progress.runs[g * 3 + s];
      // The conjugate gradient measures once more than it shows: the
      // measure that meets the stopping test.
      ASSERT_EQ(history.size(), shown.size() + (s == 2 ? 1 : 0)) << name;
      // The error fills the last 8 of the row's 31 columns, from column 23. The loop goes by the
      // rows shown, so the conjugate gradient's extra measure is not looked up on the screen.
      for (std::size_t i = 0; i < shown.size(); ++i)
        ASSERT_EQ(fixed(as_single(history[i]), 8, 5), shown[i].substr(23)) << name << " " << i;
      EXPECT_EQ(as_single(run["errn"]), as_single(history.back())) << name;
      EXPECT_EQ(as_single(run["err0"]), as_single(history.front())) << name;
      const std::string& line = report_lines[g * 3 + s];
      // "error reduction " takes 16 columns, so the figure starts at column 16; the seconds start
      // at column 29.
      EXPECT_EQ(exponent(as_single(run["reduction"])), line.substr(16, 7)) << name;
      EXPECT_EQ(fixed(as_single(run["seconds_shown"]), 8, 3), line.substr(29, 8)) << name;
      // The unrounded time is not on the screen, so only its sign can be checked.
      EXPECT_GE(run["seconds"].get<double>(), 0.0) << name;
      // The analysis: the replay of this run, with a true error for each measure.
      EXPECT_EQ(run["replay_matches"], true) << name;
      EXPECT_EQ(run["true_error_history"].size(), history.size()) << name;
      EXPECT_EQ(run["true_error_history"].back(), run["max_error"]) << name;
      EXPECT_EQ(run["to_reach"].size(), 4u) << name;
      // Ritz values belong to the conjugate gradient alone, and the estimated error to the other
      // two solvers.
      EXPECT_EQ(run.contains("ritz_max"), s == 2) << name;
      EXPECT_EQ(run.contains("estimated_error"), s != 2) << name;
      EXPECT_EQ(run["timing"]["repeats"], 5) << name;
    }
    EXPECT_EQ(grid["theory"]["omega"], 1.5);
    EXPECT_GE(grid["omega_sweep"].size(), 20u);
    // Comparing with == is sound here, as 1.5 is exact in binary. The sweep's run at the omega of
    // the screen's SOR run must take just as many iterations.
    const auto at_15 = std::ranges::find_if(
        grid["omega_sweep"], [](const auto& run) { return run["omega"] == 1.5; });
    ASSERT_NE(at_15, grid["omega_sweep"].end());
    EXPECT_EQ((*at_15)["iterations"], grid["runs"][1]["iterations"]);
    EXPECT_EQ(grid["direct"].size(), 2u);
    for (const char* key : {"gauss_seidel", "sor", "hestenes_stiefel"}) {
      // Solutions are stored as ny rows of nx values: the 4 by 6 grid gives 6 rows of 4.
      ASSERT_EQ(grid["solutions"][key].size(), static_cast<std::size_t>(sizes[g][1])) << key;
      EXPECT_EQ(grid["solutions"][key][0].size(), static_cast<std::size_t>(sizes[g][0])) << key;
    }
  }

  // The 10 by 10 listing shows every node's three values.
  const json first = read(files[0]);
  std::size_t row = 0;
  while (rows[row] != "node    G-S      SOR      HSV") ++row;
  for (int k = 1; k <= 100; ++k) {
    const std::string& listed = rows[row + static_cast<std::size_t>(k)];
    // Nodes are listed from 1, row by row, while the JSON counts from 0: node 37 is I = 6, J = 3.
    const int I = (k - 1) % 10, J = (k - 1) / 10;
    int s = 0;
    for (const char* key : {"gauss_seidel", "sor", "hestenes_stiefel"}) {
      // The node's number takes 5 columns, then come values of 8 columns with a blank between, at
      // columns 5, 14 and 23.
      ASSERT_EQ(fixed(as_single(first["solutions"][key][J][I]), 8, 5), listed.substr(5 + 9 * s, 8))
          << "node " << k << " " << key;
      ++s;
    }
  }

  const json session = read("session.json");
  EXPECT_EQ(session["version"], VARNO_VERSION);
  ASSERT_EQ(session["grids"].size(), 3u);
  for (int g = 0; g < 3; ++g) {
    EXPECT_EQ(session["grids"][g]["file"], files[g]);
    // The session's file holds summaries; the long lists stay in each grid's own file, which
    // "file" names.
    EXPECT_FALSE(session["grids"][g]["runs"][0].contains("history"));
    EXPECT_FALSE(session["grids"][g].contains("solutions"));
  }
  for (const char* picture : {"001-10x10-convergence.svg", "001-10x10-map.svg",
                              "003-4x6-convergence.svg", "003-4x6-map.svg", "scaling.svg"})
    EXPECT_TRUE(fs::file_size(directory / picture) > 0) << picture;
  std::vector<std::string> present;
  for (const auto& entry : fs::directory_iterator(directory)) {
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos)
        << "left behind: " << entry.path();
    present.push_back(entry.path().filename().string());
  }
  // A directory is iterated in no particular order, so the names are sorted first. Equality then
  // catches a missing file as well as one too many.
  std::sort(present.begin(), present.end());
  EXPECT_EQ(present, documents::files_written(report->grids()));
}

TEST(Report, ASingularSystemHasNoExactSolutionAndTheReportGoesOn) {
  pc::Machine machine;
  const pc::Machine::Use use(machine);
  Problem p;
  p.grid(4, 4);
  // With all five coefficients of one equation zero the matrix is singular, which solve_exactly
  // reports by an empty x.
  p.a.AP[5] = 0.0f, p.a.AS[5] = p.a.AN[5] = p.a.AE[5] = p.a.AW[5] = 0.0f;  // a zero row
  EXPECT_TRUE(analysis::solve_exactly(p.band()).x.empty());
  const ScratchDirectory scratch("varno-report");
  const fs::path& directory = scratch.path();
  {
    // There is no call of finish() here: the files are read only after the block has ended the
    // report's life.
    report::Report singular(claimed(directory.string()), facts_of_a_test());
    record_grid(singular.observer(), p);
    EXPECT_TRUE(singular.failures().empty());
  }
  std::ifstream file(directory / "001-4x4.json");
  const json grid = json::parse(file);
  // The keys must be there and hold null, so a reader can tell that there is no exact solution
  // from a key left out.
  EXPECT_TRUE(grid["exact"].is_null());
  EXPECT_TRUE(grid["runs"][0]["max_error"].is_null());
  EXPECT_TRUE(grid["runs"][2]["rms_error"].is_null());
  // The map needs only the computed solutions and is still drawn; the error picture needs the
  // exact one and is not.
  EXPECT_TRUE(fs::exists(directory / "001-4x4-map.svg"));
  EXPECT_FALSE(fs::exists(directory / "001-4x4-error.svg"));
  EXPECT_TRUE(fs::exists(directory / "index.html"));
}

// A paced session: the machine waits at each error measure of the three
// runs on the screen, and at none of the analysis's runs off the screen.
TEST_F(ReportTest, APacedSessionsRunsOffTheScreenAreNotPaced) {
  struct WaitsCounted : pc::Host {
    std::size_t waits = 0;
    // Returns at once, so the test counts the waits without spending their time.
    void wait_until(pc::Machine&, pc::Instant) override { ++waits; }
  } host;
  pc::Machine machine(host);
  machine.set_pace(1.0);  // a second an operation: a wait that slept would never end
  machine.set_clock({12, 0, 0, 0});
  const pc::Machine::Use use(machine);
  // The pacer stands between the solvers and the report's observer. It is declared before the
  // Observing that points to it, and so outlives it.
  solvers::Pacer pacer(&report->observer());
  const solvers::Observing observing(&pacer);
  driver::reset_tstrun();
  solvers::NodeArrays a;
  console::Line LINE{};
  driver::TSTRUN(a.AS.data(), a.AN.data(), a.AP.data(), a.AE.data(), a.AW.data(), a.B.data(),
                 a.XGS.data(), a.XSOR.data(), a.XHSV.data(), a.WK1.data(), a.WK2.data(),
                 a.WK3.data(), a.WK4.data(), 10, 10, 100, LINE);
  // Once the report is finished the analysis has run too, so any wait it had caused would be in
  // the count below.
  report->finish();
  EXPECT_TRUE(report->failures().empty());
  const json grid = read("001-10x10.json");
  std::size_t measures = 0;
  for (const json& run : grid["runs"]) {
    measures += run["history"].size();
    EXPECT_TRUE(run["replay_matches"]) << run["solver"] << " was replayed off the screen";
  }
  EXPECT_GT(grid["omega_sweep"].size(), 20u) << "SOR was swept off the screen";
  // Equality works both ways: a measure left unpaced would make the count too small, and a paced
  // replay or sweep would make it too large. The conjugate gradient's last measure, which shows no
  // row, is in its history and is waited for as well.
  EXPECT_EQ(host.waits, measures);
}

}  // namespace
