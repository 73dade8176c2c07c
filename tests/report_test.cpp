// The report of a session: what it keeps agrees with what the screen showed,
// and the session does not change by one character.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "console/fields.h"
#include "console/line.h"
#include "problem.h"
#include "recorded_grid.h"
#include "report/analysis.h"
#include "report/contents.h"
#include "report/drawing.h"
#include "report/exact.h"
#include "report/json.h"
#include "report/plots.h"
#include "report/publisher.h"
#include "report/recorder.h"
#include "report/report.h"
#include "scratch_directory.h"
#include "session.h"
#include "solvers/observer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The directory at `path`, claimed for a test's report.
report::Directory claimed(const std::string& path) {
  report::Claimed claim = report::Directory::claim(path);
  EXPECT_EQ(claim.refusal, "");
  return std::move(claim.directory.value());
}

// The facts of a session as the tests give them.
report::SessionFacts facts_of_a_test() {
  report::SessionFacts facts;
  facts.version = VARNO_VERSION;
  facts.started = "2026-12-22T12:00:00+0000";
  facts.processor = "cpu";
  return facts;
}

// A fresh report directory, removed afterwards, and the report installed
// for the sessions of one test.
class ReportTest : public ::testing::Test {
 protected:
  const ScratchDirectory scratch{"varno-report"};
  const fs::path& directory = scratch.path();
  std::optional<report::Report> report;
  std::optional<solvers::Observing> observing;

  void SetUp() override {
    report.emplace(claimed(directory.string()), facts_of_a_test());
    observing.emplace(&report->observer());
  }
  void TearDown() override {
    observing.reset();
    report.reset();  // its pictures drawn
  }
  json read(const std::string& name) const {
    std::ifstream file(directory / name);
    return json::parse(file);
  }
};

std::string fixed(float value, int width, int decimals) {
  console::Line line{};
  console::LineWriter(line).fixed(value, width, decimals).text("_");
  return std::string(line.data(), static_cast<std::size_t>(width));
}

std::string exponent(float value) {
  console::Line line{};
  console::LineWriter(line).exponent(value, 7, 0).text("_");
  return std::string(line.data(), 7);
}

// The progress rows of a session, one list per run, as each was shown.
struct ProgressRows {
  std::vector<std::vector<std::string>> runs;
  void look(pc::Machine& machine) {
    const std::string row = machine.row_text(machine.shown_cursor().row);
    if (!row.starts_with("iteration=") || row.size() != 31) return;
    if (row.substr(10, 5) == "    1" && (runs.empty() || runs.back().back() != row)) runs.emplace_back();
    if (runs.back().empty() || runs.back().back() != row) runs.back().push_back(row);
  }
};

float as_single(const json& value) { return static_cast<float>(value.get<double>()); }

TEST_F(ReportTest, ThreeGridsKeepWhatTheScreenShowed) {
  const std::string input = "10,10\ny\rn25,25\nnn4,6\nnn\n";
  const Session without = [&] {
    const solvers::Observing none(nullptr);
    return run_session(input);
  }();
  ProgressRows progress;
  const Session with = run_session(input, {.coprocessor = true, .queued_keys = "", .on_change = [&](pc::Machine& m) { progress.look(m); }});
  report->finish();  // as the program's end does
  EXPECT_EQ(with.transcript, without.transcript) << "the clock is stopped: not even CPU differs";
  EXPECT_EQ(with.status, 0);
  EXPECT_TRUE(report->failures().empty());

  const std::vector<std::string> rows = lines_of(with.transcript);
  std::vector<std::string> report_lines;
  for (const std::string& row : rows)
    if (row.starts_with("error reduction ")) report_lines.push_back(row);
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
      for (std::size_t i = 0; i < shown.size(); ++i)
        ASSERT_EQ(fixed(as_single(history[i]), 8, 5), shown[i].substr(23)) << name << " " << i;
      EXPECT_EQ(as_single(run["errn"]), as_single(history.back())) << name;
      EXPECT_EQ(as_single(run["err0"]), as_single(history.front())) << name;
      const std::string& line = report_lines[g * 3 + s];
      EXPECT_EQ(exponent(as_single(run["reduction"])), line.substr(16, 7)) << name;
      EXPECT_EQ(fixed(as_single(run["seconds_shown"]), 8, 3), line.substr(29, 8)) << name;
      EXPECT_GE(run["seconds"].get<double>(), 0.0) << name;
      // The analysis: the replay of this run, with a true error for each measure.
      EXPECT_EQ(run["replay_matches"], true) << name;
      EXPECT_EQ(run["true_error_history"].size(), history.size()) << name;
      EXPECT_EQ(run["true_error_history"].back(), run["max_error"]) << name;
      EXPECT_EQ(run["to_reach"].size(), 4u) << name;
      EXPECT_EQ(run.contains("ritz_max"), s == 2) << name;
    }
    EXPECT_EQ(grid["theory"]["omega"], 1.5);
    EXPECT_EQ(grid["omega_sweep"].size(), 21u);
    EXPECT_EQ(grid["omega_sweep"][10]["iterations"], grid["runs"][1]["iterations"]);
    for (const char* key : {"gauss_seidel", "sor", "hestenes_stiefel"}) {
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
    const int I = (k - 1) % 10, J = (k - 1) / 10;
    int s = 0;
    for (const char* key : {"gauss_seidel", "sor", "hestenes_stiefel"}) {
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
  std::sort(present.begin(), present.end());
  EXPECT_EQ(present, report::files_written(report->grids()));
}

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
      const json& x = grid["solutions"][report::solver_key(static_cast<solvers::Solver>(s))];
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
      EXPECT_EQ(settings["error_measures"][report::solver_key(solver)],
                report::error_measure(solver))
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
  run_session("3,3\nnn80,80\nnn\n", {.coprocessor = true, .queued_keys = "", .on_change = [&](pc::Machine& m) {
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
  EXPECT_EQ(large["runs"][0]["replay_matches"], true) << "the replay is broken off where the run was";
  EXPECT_EQ(large["runs"][0]["true_error_history"].size(), 50u);
  EXPECT_EQ(small["runs"][1]["replay_matches"], true);
  EXPECT_EQ(small["runs"][1]["true_error_history"].size(), 9u);
  EXPECT_EQ(large["runs"][1]["outcome"], "converged");
}

TEST(ReportJson, SingleValuesReadBackToTheSameBits) {
  const float cases[] = {0.0f, -0.0f, 0.1f, 1.0f / 3, 5.0E-4f, 2.5E-4f * 0.5f,
                         std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                         std::numeric_limits<float>::denorm_min(), -123.456f, 0.50097656f};
  for (float value : cases) {
    const json parsed = json::parse(json(report::single(value)).dump());
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(parsed.get<double>())),
              std::bit_cast<std::uint32_t>(value))
        << value;
  }
  for (float value : {std::nanf(""), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()})
    EXPECT_TRUE(report::single(value).is_null()) << value;
}

// session.json says how the program was built: this build's compiler, type
// and flags, among them the one that keeps the arithmetic in order.
TEST(ReportJson, TheSessionNamesTheBuild) {
  const report::SessionFacts facts = report::session_facts(VARNO_VERSION);
  EXPECT_TRUE(facts.compiler.starts_with("GNU ") || facts.compiler.starts_with("Clang "))
      << facts.compiler;
  EXPECT_FALSE(facts.build_type.empty());
  EXPECT_NE(facts.flags.find("-ffp-contract=off"), std::string::npos) << facts.flags;
  std::string text;
  report::session_json(facts, {}, [&](std::string_view piece) { text += piece; });
  const json session = json::parse(text);
  EXPECT_EQ(session["compiler"], facts.compiler);
  EXPECT_EQ(session["build_type"], facts.build_type);
  EXPECT_EQ(session["flags"], facts.flags);
}

// The files a session leaves: each grid's own, its error, work and omega
// pictures only with an exact solution, its spectrum only when the
// conjugate gradient also made a step (one after each measure but the last
// of a run that converged or found p.Ap singular), and the session's,
// scaling.svg from the second grid.
TEST(ReportContents, TheFilesOfASession) {
  // A grid whose conjugate gradient took `measures` and ended with `ifail`.
  auto grid = [](int number, int nx, int ny, bool exact, std::size_t measures = 2, int ifail = 0) {
    report::GridRecord g;
    g.number = number, g.nx = nx, g.ny = ny;
    for (int s = 0; s < 3; ++s) g.runs[s].solver = static_cast<solvers::Solver>(s);
    g.runs[2].iterations = measures, g.runs[2].ifail = ifail;
    if (exact) g.exact.assign(static_cast<std::size_t>(nx * ny), 0.0), g.exact_known = true;
    return g;
  };
  auto own = [](const std::string& stem, const std::vector<std::string>& pictures) {
    std::vector<std::string> files = {stem + "-convergence.svg", stem + "-history.csv",
                                      stem + "-map.svg", stem + ".html", stem + ".json"};
    for (const std::string& picture : pictures) files.push_back(stem + "-" + picture + ".svg");
    return files;
  };
  const std::vector<std::string> measured = {"error", "omega", "spectrum", "work"};
  const std::vector<std::string> no_step = {"error", "omega", "work"};
  struct Case {
    const char* name;
    report::Summaries grids;
    std::vector<std::vector<std::string>> files;
  };
  const Case cases[] = {
      {"converged after a step", {grid(1, 3, 3, true)}, {own("001-3x3", measured)}},
      {"no exact solution", {grid(1, 3, 3, false)}, {own("001-3x3", {})}},
      {"singular at the first p.Ap", {grid(1, 3, 3, true, 1, 2)}, {own("001-3x3", no_step)}},
      {"broken off after a step", {grid(1, 3, 3, true, 1, 4)}, {own("001-3x3", measured)}},
      {"broken off before its first measure", {grid(1, 3, 3, true, 0, 4)},
       {own("001-3x3", no_step)}},
      {"input error", {grid(1, 3, 3, true, 0, 1)}, {own("001-3x3", no_step)}},
      {"two grids", {grid(1, 3, 3, true), grid(2, 80, 4, false)},
       {own("001-3x3", measured), own("002-80x4", {}), {"scaling.svg"}}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected = {"index.html", "session.json"};
    for (const std::vector<std::string>& files : c.files)
      expected.insert(expected.end(), files.begin(), files.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(report::files_written(c.grids), expected) << c.name;
  }
}

// Which names in a directory are a report's: a directory holding one of
// them is refused.
TEST(ReportContents, TheNamesOfAReportsFiles) {
  const std::pair<const char*, bool> cases[] = {
      {"session.json", true},          {"index.html", true},
      {"scaling.svg", true},           {"001-3x3.json", true},
      {"042-80x7-map.svg", true},      {"1234-12x9-error.svg", true},
      {"001-10x10-convergence.svg", true},
      {"01-3x3.json", false},          {"001-3x3.json.tmp-4242", false},
      {"001-3x3.txt", false},          {"001-3by3.json", false},
      {"notes-001-3x3.json", false},   {"session.json~", false},
      {"Session.json", false},         {"001-3x3-map.svg.old", false},
  };
  for (const auto& [name, reports] : cases) EXPECT_EQ(report::report_file_name(name), reports) << name;
}

// No name that a session writes is longer than the one its directory is
// tried with before the session starts.
TEST(ReportContents, TheLongestName) {
  report::GridRecord grid;
  grid.number = 1000000, grid.nx = 80, grid.ny = 80;
  grid.exact.assign(80 * 80, 0.0), grid.exact_known = true;
  for (const std::string& name : report::files_written({grid})) {
    EXPECT_LE(name.size(), report::longest_name().size()) << name;
    EXPECT_TRUE(report::report_file_name(name)) << name;
  }
}

// The n by n grid's runs as the recorder keeps them and the report assesses
// them, as grid `number` of a session.
report::GridRecord recorded_grid(int number, int n) {
  SquareGrid p(n);
  report::GridRecord kept;
  report::Recorder recorder([&](const solvers::BandView& system, report::GridRecord grid) {
    report::assess(grid, system);
    kept = std::move(grid);
  });
  record_grid(recorder, p);
  kept.number = number;
  return kept;
}

// session.json, written a grid at a time, is the text of its whole document
// as the report writes every JSON file: the same layout, key for key.
TEST(ReportJson, TheSessionWrittenAGridAtATimeIsTheWholeDocument) {
  report::Summaries grids;
  for (int number = 1; number <= 3; ++number) grids.push_back(recorded_grid(number, 2 + number));
  for (const report::Summaries& session : {report::Summaries{}, grids}) {
    std::string text;
    std::size_t pieces = 0;
    report::session_json(facts_of_a_test(), session, [&](std::string_view piece) {
      text += piece;
      ++pieces;
    });
    const auto whole = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(report::json_text(whole), text) << session.size() << " grids";
    EXPECT_EQ(whole["grids"].size(), session.size());
    EXPECT_GT(pieces, session.size()) << "a piece a grid at the least";
  }
}

// A grid's own files are written at once; the session's, which grow with
// it, at most once a second and at the end.
TEST(ReportPublisher, TheSessionsFilesAtMostOnceASecondAndAtTheEnd) {
  const ScratchDirectory scratch("varno-report");
  const fs::path& directory = scratch.path();
  std::chrono::steady_clock::time_point now{};
  report::Publisher publisher(claimed(directory.string()), facts_of_a_test(), [&] { return now; });
  // The grids that session.json and index.html name, and whether the page
  // shows scaling.svg (drawn apart, it may still be on its way).
  auto in_session_files = [&]() -> std::vector<std::size_t> {
    if (!fs::exists(directory / "session.json")) return {};
    std::ifstream session(directory / "session.json"), page(directory / "index.html");
    const std::string html{std::istreambuf_iterator<char>(page), {}};
    std::size_t rows = 0;
    for (auto at = html.find("<tr class=\"grid\">"); at != std::string::npos;
         at = html.find("<tr class=\"grid\">", at + 1))
      ++rows;
    const bool scaling = html.find("src=\"scaling.svg\"") != std::string::npos;
    return {json::parse(session)["grids"].size(), rows, scaling ? 1u : 0u};
  };
  struct Step {
    int at_ms;  // the grid ends then
    std::vector<std::size_t> expected;  // grids in session.json and in index.html, scaling
  };
  const Step steps[] = {{0, {1, 1, 0}},     {400, {1, 1, 0}},  {999, {1, 1, 0}},
                        {1000, {4, 4, 1}},  {1999, {4, 4, 1}}, {2000, {6, 6, 1}},
                        {2100, {6, 6, 1}}};
  int number = 0;
  for (const Step& step : steps) {
    now = std::chrono::steady_clock::time_point{} + std::chrono::milliseconds(step.at_ms);
    ++number;
    publisher.publish(recorded_grid(number, 3 + number));
    const std::string stem = publisher.grids().back().stem();
    for (const char* own : {".json", ".html"})
      EXPECT_TRUE(fs::exists(directory / (stem + own))) << stem + own << " at once";
    EXPECT_EQ(in_session_files(), step.expected) << "grid " << number << " at " << step.at_ms;
  }
  publisher.finish();
  EXPECT_EQ(in_session_files(), (std::vector<std::size_t>{7, 7, 1})) << "at the end";
  std::vector<std::string> present;  // the pictures drawn by then
  for (const auto& entry : fs::directory_iterator(directory))
    present.push_back(entry.path().filename().string());
  std::sort(present.begin(), present.end());
  EXPECT_EQ(present, report::files_written(publisher.grids()));
  fs::remove(directory / "session.json");
  publisher.finish();
  EXPECT_FALSE(fs::exists(directory / "session.json")) << "nothing missing, nothing written";
  EXPECT_TRUE(publisher.failures().empty());
}

// Once the session's files name many grids, they wait for the session to
// grow by a tenth, however long since they were last written: writing them
// takes longer the more grids they name.
TEST(ReportPublisher, TheSessionsFilesWaitForATenthMoreGrids) {
  const ScratchDirectory scratch("varno-report");
  const fs::path& directory = scratch.path();
  std::chrono::steady_clock::time_point now{};
  report::Publisher publisher(claimed(directory.string()), facts_of_a_test(), [&] { return now; });
  auto named = [&] {
    std::ifstream session(directory / "session.json");
    return json::parse(session)["grids"].size();
  };
  struct Step {
    int grids;  // published a millisecond apart, the last at the step's time
    int at_s;
    std::size_t named;  // by session.json after them
  };
  const Step steps[] = {{1, 0, 1},  {19, 1, 20}, {1, 5, 20},
                        {1, 9, 22}, {2, 20, 22}, {1, 20, 25}};
  int number = 0;
  for (const Step& step : steps) {
    for (int g = 0; g < step.grids; ++g) {
      now = std::chrono::steady_clock::time_point{} + std::chrono::seconds(step.at_s) -
            std::chrono::milliseconds(step.grids - 1 - g);
      ++number;
      publisher.publish(recorded_grid(number, 3 + number % 3));
    }
    EXPECT_EQ(named(), step.named) << "after grid " << number;
  }
  publisher.finish();
  EXPECT_EQ(named(), std::size_t(number)) << "at the end";
  EXPECT_TRUE(publisher.failures().empty());
}

// The summary a session keeps of a grid holds no memory of its details: a
// long session's would grow with its grids.
TEST(ReportRecord, ASummaryHoldsNoMemoryOfItsDetails) {
  const report::GridRecord grid = recorded_grid(1, 10);
  ASSERT_GT(grid.runs[0].history.capacity(), 0u);
  const report::GridSummary summary = grid.summary();
  for (const report::RunRecord& run : summary.runs) EXPECT_EQ(run.history.capacity(), 0u);
  EXPECT_EQ(summary.runs[0].iterations, grid.runs[0].iterations) << "its figures kept";
  EXPECT_EQ(summary.runs[0].max_error, grid.runs[0].max_error);
  EXPECT_EQ(summary.exact_known, grid.exact_known);
  EXPECT_EQ(summary.stem(), grid.stem());
}

TEST(ReportContents, HelpNamesTheFiles) {
  EXPECT_EQ(report::files_in_words(),
            "NNN-NXxNY.json with the figures, histories, solutions and the exact solution, "
            "NNN-NXxNY-history.csv with each iteration's error measures and true errors, "
            "NNN-NXxNY.html with its figures and pictures, a convergence and a map picture per "
            "grid, an error, a work and an omega picture per grid with an exact solution, a "
            "spectrum picture per grid with an exact solution where the conjugate gradient made "
            "a step, session.json, index.html to open in a browser, and from the second grid on "
            "scaling.svg");
}

}  // namespace

namespace {

// The exact solution of the band system, and how far each solver is from it.
class Accuracy : public ::testing::Test {
 protected:
  pc::Machine machine;
  pc::Machine::Use use{machine};
};

TEST_F(Accuracy, The3By3GridIsSolvedByHand) {
  Problem p;
  p.grid(3, 3);
  const report::ExactSolution exact = report::solve_exactly(p.band());
  const std::vector<double> expected = {1, 1, 0, 1, 0.5, 0, 1, 0, 0};
  ASSERT_EQ(exact.x.size(), 9u);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(exact.x[k], expected[k], 1e-15) << k;
  p.hs();  // converges to 0.5 at node 5
  ASSERT_EQ(p.IFAIL, 0);
  EXPECT_LT(report::distance(exact.x, p.a.XHSV.data(), 3, 3).max_error, 1e-6);
}

TEST_F(Accuracy, TheExactSolutionAndTheSolversDistancesFromIt) {
  struct Case {
    int n;
    const char* order;  // the solvers from nearest to farthest
  };
  for (const Case& c : {Case{10, "SOR, CG, GS"}, Case{25, "CG, SOR, GS"}, Case{80, "CG, SOR, GS"}}) {
    Problem p;
    p.grid(c.n, c.n);
    const report::ExactSolution exact = report::solve_exactly(p.band());
    ASSERT_EQ(exact.x.size(), static_cast<std::size_t>(p.NXY));
    EXPECT_LT(report::residual(p.band(), exact.x.data()), 1e-12) << c.n;
    p.gs(), p.sor(), p.hs();
    const double gs = report::distance(exact.x, p.a.XGS.data(), c.n, c.n).max_error;
    const double sor = report::distance(exact.x, p.a.XSOR.data(), c.n, c.n).max_error;
    const double cg = report::distance(exact.x, p.a.XHSV.data(), c.n, c.n).max_error;
    std::vector<std::pair<double, std::string>> ranked = {{gs, "GS"}, {sor, "SOR"}, {cg, "CG"}};
    std::sort(ranked.begin(), ranked.end());
    EXPECT_EQ(ranked[0].second + ", " + ranked[1].second + ", " + ranked[2].second, c.order)
        << c.n << " by " << c.n << ": GS " << gs << ", SOR " << sor << ", CG " << cg;
  }
}

TEST_F(Accuracy, TheResidualOfAnswersWorkedByHand) {
  // Each x starts as B and takes the changes listed (node, value). On the 3
  // by 3 grid B is 1 1 0 / 1 0 0 / 1 0 0 and node 5 alone is interior, its
  // row 4 x5 - x2 - x4 - x6 - x8 = 0; the exact solution is B with x5 = 0.5.
  // On the 4 by 3 grid B is 1 1 1 0 / 1 0 0 0 / 1 0 0 0, nodes 6 and 7 interior.
  const float nan = std::nanf("");
  struct Case {
    const char* name;
    int nx, ny;
    std::vector<std::pair<int, float>> changes;
    double residual;
  };
  const Case cases[] = {
      {"the exact solution", 3, 3, {{5, 0.5f}}, 0.0},
      {"node 5 off by 0.25: 4 times that in its row", 3, 3, {{5, 0.75f}}, 1.0},
      {"node 2 off by 0.5: its own row and node 5's through AS", 3, 3, {{5, 0.5f}, {2, 1.5f}}, 0.5},
      {"B itself: node 5's row sees x2 + x4", 3, 3, {}, 2.0},
      {"B itself: node 6's row sees x2 + x5, node 7's x3", 4, 3, {}, 2.0},
      {"a NaN", 3, 3, {{5, nan}}, nan},
  };
  for (const Case& c : cases) {
    Problem p;
    p.grid(c.nx, c.ny);
    std::vector<float> x(p.a.B.begin(), p.a.B.begin() + p.NXY);
    for (const auto& [node, value] : c.changes) x[node - 1] = value;
    const double residual = report::residual(p.band(), x.data());
    if (std::isnan(c.residual))
      EXPECT_TRUE(std::isnan(residual)) << c.name;
    else
      EXPECT_EQ(residual, c.residual) << c.name;
  }
}

TEST_F(Accuracy, ASingularSystemHasNoExactSolutionAndTheReportGoesOn) {
  Problem p;
  p.grid(4, 4);
  p.a.AP[5] = 0.0f, p.a.AS[5] = p.a.AN[5] = p.a.AE[5] = p.a.AW[5] = 0.0f;  // a zero row
  EXPECT_TRUE(report::solve_exactly(p.band()).x.empty());
  const ScratchDirectory scratch("varno-report");
  const fs::path& directory = scratch.path();
  {
    report::Report singular(claimed(directory.string()), facts_of_a_test());
    record_grid(singular.observer(), p);
    EXPECT_TRUE(singular.failures().empty());
  }
  std::ifstream file(directory / "001-4x4.json");
  const json grid = json::parse(file);
  EXPECT_TRUE(grid["exact"].is_null());
  EXPECT_TRUE(grid["runs"][0]["max_error"].is_null());
  EXPECT_TRUE(grid["runs"][2]["rms_error"].is_null());
  EXPECT_TRUE(fs::exists(directory / "001-4x4-map.svg"));
  EXPECT_FALSE(fs::exists(directory / "001-4x4-error.svg"));
  EXPECT_TRUE(fs::exists(directory / "index.html"));
}

// Text from outside the program reaches the files as valid UTF-8, each byte
// that is no part of a character replaced, and the page escapes it.
TEST_F(Accuracy, AProcessorNameThatIsNoUtf8) {
  Problem p;
  p.grid(3, 3);
  const ScratchDirectory scratch("varno-report");
  const fs::path& directory = scratch.path();
  report::SessionFacts facts = facts_of_a_test();
  facts.processor = "CPU \xff\xfe <fast> & \"new\"";
  {
    report::Report named(claimed(directory.string()), facts);
    record_grid(named.observer(), p);
    named.finish();
    EXPECT_TRUE(named.failures().empty());
  }
  std::ifstream session(directory / "session.json");
  EXPECT_EQ(json::parse(session)["processor"], "CPU \uFFFD\uFFFD <fast> & \"new\"");
  std::ifstream page(directory / "index.html");
  const std::string html{std::istreambuf_iterator<char>(page), {}};
  EXPECT_NE(html.find("CPU \uFFFD\uFFFD &lt;fast&gt; &amp; &quot;new&quot;"), std::string::npos);
  EXPECT_NO_THROW(json(html).dump()) << "the page is valid UTF-8";
}

// Drawing processes: each job's line in the order the processes started,
// and the jobs a process did not live to end named with how it ended. Its
// standard streams are none of the session's.
TEST(ReportDrawing, EachJobsLineAndHowItsProcessEnded) {
  using Line = std::optional<std::string>;
  report::Drawing drawing;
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
                 {[]() -> Line { std::raise(SIGKILL); return Line(); }, "h"},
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

namespace {

// The pictures of runs at the edges, drawn without a word from PLplot: on
// the terminal anything it wrote would land in the middle of the screen.
TEST(ReportPictures, EdgeCasesDrawQuietly) {
  const float nan = std::nanf("");
  struct Case {
    const char* name;
    int nx, ny;
    std::vector<float> history;  // each solver's, its true errors and Ritz values alike
    float solution;              // every node's value in each solution
    bool exact = true;           // whether the grid has an exact solution
    bool broken = false;         // each run broken off, its replay not matching
  };
  const std::vector<Case> cases = {
      {"no iteration at all", 3, 3, {}, 0.5f},
      {"one iteration, where q is 0", 3, 3, {0.5f}, 0.5f},
      {"two iterations to 0, where q is 0", 3, 3, {2.0f, 0.0f}, 0.5f},
      {"zeros and a NaN in the history", 4, 4, {0.0f, nan, 0.25f, 0.0f}, 1.0f},
      {"a flat solution", 80, 3, {1.0f, 0.1f}, 0.0f},
      {"a NaN solution", 3, 80, {1.0f}, nan},
      {"no exact solution", 10, 10, {1.0f, 0.1f}, 0.5f, false},
      {"broken runs whose replays did not match", 10, 10, {1.0f, 0.1f}, 0.5f, true, true},
  };
  for (const Case& c : cases) {
    report::GridRecord grid;
    grid.number = 1, grid.nx = c.nx, grid.ny = c.ny;
    report::Analysis& analysis = grid.analysis;
    analysis.theory = report::grid_theory(c.nx, c.ny);
    const std::vector<double> values(c.history.begin(), c.history.end());
    const int broken_off[3] = {2, 2, 4};
    for (int s = 0; s < 3; ++s) {
      report::RunRecord& run = grid.runs[s];
      run.solver = static_cast<solvers::Solver>(s);
      run.ifail = c.broken ? broken_off[s] : 0;
      run.history = c.history;
      run.iterations = c.history.size();
      run.err0 = c.history.empty() ? 0.0f : c.history.front();
      run.seconds = 1e-4 * s;
      grid.solutions[s].assign(static_cast<std::size_t>(c.nx * c.ny), c.solution);
      if (!c.exact) continue;
      run.max_error = s == 0 ? 0.0 : 1e-3 * s;
      report::RunAnalysis& seen = analysis.runs[s];
      seen.replay_matches = !c.broken;
      if (c.broken) continue;
      seen.true_error_history = values;
      seen.observed_factor = report::observed_factor(values);
      seen.to_reach = report::to_reach(values, run.seconds);
      if (run.solver != solvers::Solver::kHestenesStiefel) continue;
      seen.alpha.assign(values.size(), 0.25f), seen.beta.assign(values.size(), 0.0f);
      seen.ritz_min = seen.ritz_max = values;
    }
    if (c.exact) {
      grid.exact.assign(static_cast<std::size_t>(c.nx * c.ny), 0.5), grid.exact_known = true;
      grid.exact_seconds = 2e-4;
      analysis.omega_sweep = report::omega_sweep(analysis.theory.omega_optimal);
      for (report::SweepRun& run : analysis.omega_sweep) {
        run.iterations = static_cast<int>(c.history.size());
        run.ifail = c.broken ? 3 : 0;
        run.max_error = c.history.empty() ? 0.0 : c.history.back();
      }
    }
    const report::Summaries two = {grid, grid};
    testing::internal::CaptureStderr();
    std::vector<std::string> pictures = {report::convergence_svg(grid), report::map_svg(grid),
                                         report::work_svg(grid),        report::omega_svg(grid),
                                         report::spectrum_svg(grid),    report::scaling_svg(two)};
    if (c.exact) pictures.push_back(report::error_svg(grid));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.name;
    for (const std::string& svg : pictures) {
      EXPECT_TRUE(svg.starts_with("<?xml")) << c.name;
      EXPECT_NE(svg.find("</svg>"), std::string::npos) << c.name;
    }
  }
}

}  // namespace
