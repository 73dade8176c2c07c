// The list of the report's files and what follows from it: names, whether a
// file is written, and the words of --help.
#include "documents/contents.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <regex>
#include <set>
#include <string_view>

namespace documents {
namespace {

// Stands for the number and sizes in a grid file's pattern. of_grid() tests for it, and name() and
// names() cut off its length, so a pattern must spell it exactly and at its start.
constexpr std::string_view kGridStem = "NNN-NXxNY";

// The row order is the order of the --help text within each group. The last column must fit that
// text: a grid picture's words are joined in front of "picture", another file's follow its name.
constexpr ReportFile kFiles[] = {
    {Content::kGridData, "NNN-NXxNY.json", When::kAlways,
     "with the figures, histories, solutions and the exact solution"},
    {Content::kHistory, "NNN-NXxNY-history.csv", When::kAlways,
     "with each iteration's error measures and true errors"},
    {Content::kConvergence, "NNN-NXxNY-convergence.svg", When::kAlways, "a convergence"},
    {Content::kMap, "NNN-NXxNY-map.svg", When::kAlways, "a map"},
    {Content::kErrors, "NNN-NXxNY-error.svg", When::kWithExactSolution, "an error"},
    {Content::kWork, "NNN-NXxNY-work.svg", When::kWithExactSolution, "a work"},
    {Content::kOmega, "NNN-NXxNY-omega.svg", When::kWithExactSolution, "an omega"},
    {Content::kSpectrum, "NNN-NXxNY-spectrum.svg", When::kWithRitzValues, "a spectrum"},
    {Content::kModes, "NNN-NXxNY-modes.svg", When::kWithExactSolution, "a sine-mode"},
    {Content::kSnapshots, "NNN-NXxNY-snapshots.svg", When::kWithExactSolution, "a snapshot"},
    {Content::kDiscretisation, "NNN-NXxNY-discretisation.svg", When::kWithExactSolution,
     "a discretisation"},
    {Content::kGridPage, "NNN-NXxNY.html", When::kAlways, "with its figures and pictures"},
    {Content::kSessionData, "session.json", When::kAlways, ""},
    {Content::kScaling, "scaling.svg", When::kFromSecondGrid, ""},
    {Content::kPage, "index.html", When::kAlways, "to open in a browser"},
};

// "a, b and c" with `last` between the last two.
std::string listed(const std::vector<std::string>& items, const char* last) {
  // One item stands alone, two are joined by `last` only, and no items give an empty text.
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? last : ", ";
    text += items[i];
  }
  return text;
}

// A grid's pictures together by when they are drawn, in the words of --help.
struct PictureGroup {
  When when;
  const char* words;
};
// A condition without a row here would leave its grid pictures out of --help, since
// files_in_words() finds them through these groups.
constexpr PictureGroup kPictureGroups[] = {
    {When::kAlways, "per grid"},
    {When::kWithExactSolution, "per grid with an exact solution"},
    {When::kWithRitzValues,
     "per grid with an exact solution where the conjugate gradient made a step"},
};

// The file's name followed by what it holds.
std::string described(const ReportFile& file) {
  const std::string_view holds = file.holds;
  return std::string(file.pattern) + (holds.empty() ? "" : " ") + std::string(holds);
}

}  // namespace

bool ReportFile::of_grid() const { return std::string_view(pattern).starts_with(kGridStem); }

bool ReportFile::picture() const { return std::string_view(pattern).ends_with(".svg"); }

// The number is padded to three digits but not cut, so 1000 gives a four-digit stem.
std::string stem(const record::Grid& grid) {
  char text[32];
  std::snprintf(text, sizeof text, "%03d-%dx%d", grid.number, grid.nx, grid.ny);
  return text;
}

// For grid 3 of 80 by 80 the map's pattern leaves "-map.svg" after the stem and becomes
// "003-80x80-map.svg"; a session file's pattern is its name already.
std::string ReportFile::name(const record::Grid& grid) const {
  if (!of_grid()) return pattern;
  return stem(grid) + std::string(std::string_view(pattern).substr(kGridStem.size()));
}

// The reverse of name() for a grid not known: it accepts the stem of whatever grid could have been
// written.
bool ReportFile::names(std::string_view file_name) const {
  if (!of_grid()) return file_name == pattern;
  const std::string_view after_stem = std::string_view(pattern).substr(kGridStem.size());
  // Checked first so that the subtraction of lengths below cannot go under zero.
  if (!file_name.ends_with(after_stem)) return false;
  // A stem as stem() writes it: "003-80x80", the number of at least
  // three digits.
  static const std::regex kStem("[0-9]{3,}-[0-9]+x[0-9]+");
  const std::string_view stem = file_name.substr(0, file_name.size() - after_stem.size());
  // The whole stem must match. "notes.json" has the ending of the grid data but is refused for its
  // stem "notes".
  return std::regex_match(stem.begin(), stem.end(), kStem);
}

bool ReportFile::written(const GridSummary& grid) const {
  switch (when) {
    case When::kAlways: return true;
    case When::kWithExactSolution: return grid.exact_known;
    case When::kWithRitzValues:
      // A conjugate gradient run that made no update does not count, even where the exact solution
      // is known.
      return grid.exact_known &&
             std::ranges::any_of(grid.runs, [](const analysis::RunSummary& run) {
               return run.solver == solvers::Solver::kHestenesStiefel &&
                      run.updates() > 0;
             });
    case When::kFromSecondGrid: return grid.number >= 2;
  }
  return false;
}

std::span<const ReportFile> report_files() { return kFiles; }

// Each content asked for needs a row in kFiles, because the result of the search is dereferenced
// without a test for the end.
const ReportFile& report_file(Content content) {
  return *std::ranges::find(kFiles, content, &ReportFile::content);
}

// The session's files come up again for each grid, and the set keeps each name once and in sorted
// order. No grids give no names, not even those of the files always written.
std::vector<std::string> files_written(const Summaries& grids) {
  std::set<std::string> names;
  for (const GridSummary& grid : grids)
    for (const ReportFile& file : kFiles)
      if (file.written(grid)) names.insert(file.name(grid));
  return {names.begin(), names.end()};
}

// Goes by the name alone, whether or not the file's condition was met for a grid.
bool report_file_name(std::string_view file_name) {
  return std::ranges::any_of(kFiles, [&](const ReportFile& file) { return file.names(file_name); });
}

std::string longest_name() {
  // Grid sizes are the program's 16-bit integers.
  record::Grid largest;
  // The largest values print the most digits: ten for the number and five for each size, a stem of
  // 22 characters. With "-discretisation.svg" the longest name comes to 41.
  largest.number = std::numeric_limits<int>::max();
  largest.nx = largest.ny = std::numeric_limits<std::int16_t>::max();
  std::string longest;
  for (const ReportFile& file : kFiles)
    if (const std::string name = file.name(largest); name.size() > longest.size()) longest = name;
  return longest;
}

std::string files_in_words() {
  // Each grid's data files, its pictures together by when they are drawn,
  // the session's files, and last those that wait for a second grid.
  std::vector<std::string> named;
  for (const ReportFile& file : kFiles)
    if (file.of_grid() && !file.picture()) named.push_back(described(file));
  for (const PictureGroup& group : kPictureGroups) {
    std::vector<std::string> kinds;
    for (const ReportFile& file : kFiles)
      if (file.of_grid() && file.picture() && file.when == group.when) kinds.push_back(file.holds);
    // The first group reads "a convergence and a map picture per grid".
    if (!kinds.empty()) named.push_back(listed(kinds, " and ") + " picture " + group.words);
  }
  for (const ReportFile& file : kFiles)
    if (!file.of_grid() && file.when == When::kAlways) named.push_back(described(file));
  for (const ReportFile& file : kFiles)
    if (!file.of_grid() && file.when == When::kFromSecondGrid)
      named.push_back("from the second grid on " + std::string(file.pattern));
  // The items hold "and" themselves, so the last one is set off with a comma as well.
  return listed(named, ", and ");
}

}  // namespace documents
