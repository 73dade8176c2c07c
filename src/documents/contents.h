// The report's contents: one list of every file a report writes, with what
// it holds and when it is written. The publisher writes from it, the page
// shows its pictures from it, and --help names the files from it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/summaries.h"
#include "record/record.h"

namespace documents {

using analysis::GridSummary;
using analysis::Summaries;

// "003-80x80": the start of the grid's file names.
std::string stem(const record::Grid& grid);

// What a file holds; each is made by a routine of its own (json.h,
// history_csv.h, plots.h, page.h).
enum class Content {
  kGridData,     // a grid's runs, its solutions and the exact one
  kHistory,      // a grid's error measures and true errors, iteration by iteration
  kConvergence,  // a grid's three histories
  kMap,          // a grid's Hestenes-Stiefel solution
  kErrors,       // a grid's distances from the exact solution
  kWork,         // a grid's true errors against seconds, and the direct solve
  kOmega,        // a grid's SOR factor sweep against the theory
  kSpectrum,     // a grid's Ritz values against the operator's extreme eigenvalues
  kModes,        // a grid's errors in the sine modes at a few iterations
  kSnapshots,    // a grid's errors themselves at those iterations
  kDiscretisation,  // a grid's exact solution against the continuous problem's
  kGridPage,     // a grid's page: its figures and pictures
  kSessionData,  // the session's facts and its grids
  kScaling,      // the session's figures against nodes
  kPage,         // the page of the whole session: a table of every grid
};

// When a file is written, at the end of a grid.
enum class When {
  kAlways,
  kWithExactSolution,  // the grid's system could be solved directly
  kWithRitzValues,     // that, and the conjugate gradient made a step
  kFromSecondGrid,
};

struct ReportFile {
  Content content;
  // The file's name. NNN-NXxNY stands for a grid's stem (003-80x80): each
  // grid has a file of its own.
  const char* pattern;
  When when;
  // What it holds, in the words of --help: after a data file's name, or a
  // grid picture's kind with its article ("a map"); empty when the name says
  // enough.
  const char* holds;

  bool of_grid() const;  // one for each grid, named after it
  bool picture() const;  // an SVG picture
  // The name of this file for `grid` (a session's file has one name).
  std::string name(const record::Grid& grid) const;
  // Whether this file is written when `grid` ends.
  bool written(const GridSummary& grid) const;
  // Whether `file_name` is this file's name for some grid.
  bool names(std::string_view file_name) const;
};

// Every file, in the order they are written at the end of a grid.
std::span<const ReportFile> report_files();
const ReportFile& report_file(Content content);

// The names of the files that a session of these grids leaves in its
// directory, sorted.
std::vector<std::string> files_written(const Summaries& grids);

// Whether `file_name` is the name of a file that some session writes.
bool report_file_name(std::string_view file_name);

// The longest name that a session can give a file: the longest pattern for
// a grid of the largest number and size.
std::string longest_name();

// The files as --help names them: "NNN-NXxNY.json with ..., a convergence
// and a map picture per grid, an error, ... picture per grid with an exact
// solution, ..., session.json, ..., and from the second grid on
// scaling.svg".
std::string files_in_words();

}  // namespace documents
