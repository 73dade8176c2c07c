// The list of a report's files: which a session writes, their names, the
// longest of them, and the words of --help.
#include "documents/contents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "analysis/summaries.h"

namespace {

// The files a session leaves: each grid's own, its error, work, omega,
// modes, snapshots and discretisation pictures only with an exact solution, its spectrum only when the
// conjugate gradient also made a step (one after each measure but the last
// of a run that converged or found p.Ap singular), and the session's,
// scaling.svg from the second grid.
TEST(ReportContents, TheFilesOfASession) {
  // A grid whose conjugate gradient took `measures` and ended with `ifail`.
  auto grid = [](int number, int nx, int ny, bool exact, std::size_t measures = 2, int ifail = 0) {
    analysis::GridSummary g;
    g.number = number, g.nx = nx, g.ny = ny;
    for (int s = 0; s < 3; ++s) g.runs[s].solver = static_cast<solvers::Solver>(s);
    g.runs[2].iterations = measures, g.runs[2].ifail = ifail;
    g.exact_known = exact;
    return g;
  };
  auto own = [](const std::string& stem, const std::vector<std::string>& pictures) {
    std::vector<std::string> files = {stem + "-convergence.svg", stem + "-history.csv",
                                      stem + "-map.svg", stem + ".html", stem + ".json"};
    for (const std::string& picture : pictures) files.push_back(stem + "-" + picture + ".svg");
    return files;
  };
  const std::vector<std::string> measured = {"discretisation", "error",     "modes", "omega",
                                             "snapshots",      "spectrum", "work"};
  const std::vector<std::string> no_step = {"discretisation", "error", "modes",
                                            "omega",          "snapshots", "work"};
  struct Case {
    const char* name;
    analysis::Summaries grids;
    std::vector<std::vector<std::string>> files;
  };
  const Case cases[] = {
      {"converged after a step", {grid(1, 3, 3, true)}, {own("001-3x3", measured)}},
      {"no exact solution", {grid(1, 3, 3, false)}, {own("001-3x3", {})}},
      {"singular at the first p.Ap", {grid(1, 3, 3, true, 1, 2)}, {own("001-3x3", no_step)}},
      {"broken off after a step", {grid(1, 3, 3, true, 1, 4)}, {own("001-3x3", measured)}},
      {"broken off before its first measure",
       {grid(1, 3, 3, true, 0, 4)},
       {own("001-3x3", no_step)}},
      {"input error", {grid(1, 3, 3, true, 0, 1)}, {own("001-3x3", no_step)}},
      {"two grids",
       {grid(1, 3, 3, true), grid(2, 80, 4, false)},
       {own("001-3x3", measured), own("002-80x4", {}), {"scaling.svg"}}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected = {"index.html", "session.json"};
    for (const std::vector<std::string>& files : c.files)
      expected.insert(expected.end(), files.begin(), files.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(documents::files_written(c.grids), expected) << c.name;
  }
}

// Which names in a directory are a report's: a directory holding one of
// them is refused.
TEST(ReportContents, TheNamesOfAReportsFiles) {
  const std::pair<const char*, bool> cases[] = {
      {"session.json", true},
      {"index.html", true},
      {"scaling.svg", true},
      {"001-3x3.json", true},
      {"042-80x7-map.svg", true},
      {"1234-12x9-error.svg", true},
      {"001-10x10-convergence.svg", true},
      {"01-3x3.json", false},
      {"001-3x3.json.tmp-4242", false},
      {"001-3x3.txt", false},
      {"001-3by3.json", false},
      {"notes-001-3x3.json", false},
      {"session.json~", false},
      {"Session.json", false},
      {"001-3x3-map.svg.old", false},
  };
  for (const auto& [name, reports] : cases)
    EXPECT_EQ(documents::report_file_name(name), reports) << name;
}

// No name that a session writes is longer than the one its directory is
// tried with before the session starts.
TEST(ReportContents, TheLongestName) {
  analysis::GridSummary grid;
  grid.number = 1000000, grid.nx = 80, grid.ny = 80;
  grid.exact_known = true;
  for (const std::string& name : documents::files_written({grid})) {
    EXPECT_LE(name.size(), documents::longest_name().size()) << name;
    EXPECT_TRUE(documents::report_file_name(name)) << name;
  }
}

TEST(ReportContents, HelpNamesTheFiles) {
  EXPECT_EQ(documents::files_in_words(),
            "NNN-NXxNY.json with the figures, histories, solutions and the exact solution, "
            "NNN-NXxNY-history.csv with each iteration's error measures and true errors, "
            "NNN-NXxNY.html with its figures and pictures, a convergence and a map picture per "
            "grid, an error, a work, an omega, a sine-mode, a snapshot and a discretisation "
            "picture per grid with an exact solution, a "
            "spectrum picture per grid with an exact solution where the conjugate gradient made "
            "a step, session.json, index.html to open in a browser, and from the second grid on "
            "scaling.svg");
}

}  // namespace
