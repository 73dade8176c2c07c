// The report's last layer, publishing only: each finished grid becomes files in the report's
// directory, as the list of the report's files (contents.h) says. A grid's
// own files are written at once, its pictures drawn in processes of their
// own (drawing.h); the session's files, which grow with the session, at
// most once a second, once the session has doubled since they were last
// written, no sooner than ten times as long as they last took to write,
// and at its end, so that a grid costs the same however many came before
// it. Of a grid whose files are made the publisher keeps its summary only,
// in a temporary file (summaries.h), and the session's files are written
// from them a grid at a time, never held whole, so that its memory does
// not grow with its grids. A file that cannot be made or written is
// remembered (failures.h), the pages name it instead of linking it, and
// the session goes on.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "analysis/summaries.h"
#include "documents/contents.h"
#include "pictures/drawing.h"
#include "record/facts.h"
#include "report/failures.h"
#include "report/files.h"

namespace report {

class Publisher {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // `clock` paces the session's files; `ending`, when given, tells that the
  // session is ending, so that it waits for no picture (drawing.h). Its
  // drawing processes are started here: before the session's first thread.
  Publisher(
      Directory directory, record::SessionFacts facts,
      Clock clock = [] { return std::chrono::steady_clock::now(); },
      std::function<bool()> ending = {});

  // Adds the grid to the session and writes its own files, and the
  // session's when their pace (a second at the least) has passed since
  // they were last written and the session has doubled since.
  void publish(analysis::AnalysedGrid grid);
  // Waits for the pictures being drawn and writes the session's files when
  // a grid is missing from them: at the end of the session, however it ends.
  void finish();
  // Waits for the pictures being drawn.
  void settle() { drawing_.wait_all(); }

  // What could not be made or written, with the reason, as failures.h
  // words it; a picture's once its drawing process has been waited for.
  std::vector<std::string> failures() const { return failures_.lines(); }
  // Another part of the report that could not be made, in the same words.
  void add_failure(std::string line) { failures_.add(std::move(line)); }
  // The summary of each grid so far.
  const analysis::Summaries& grids() const { return grids_; }

 private:
  void write_session_files();
  // The grid whose files are made, or none for the session's files: they
  // are named and chosen by the summary of the grid (the last) at whose end
  // they are made.
  using Grid = std::shared_ptr<const analysis::AnalysedGrid>;
  // A picture made at the end of `summary`'s grid that could not be made,
  // as `line` says: the page that shows it (the grid's, or the session's as
  // it stands) names it missing from now on, and is written again.
  void picture_missing(const documents::ReportFile& file, const analysis::GridSummary& summary,
                       const Grid& grid, const std::string& line);
  // Writes a page again over the one there. When it cannot be written (on
  // a full disk, say), the one there, which links a file that is missing
  // now, is removed, which frees its room, and the page written once more.
  void rewrite(const documents::ReportFile& page, const analysis::GridSummary& summary,
               const Grid& grid);
  // Remembers how the attempt to write the file ended: its failure, or
  // that it is there.
  void settle(const documents::ReportFile& file, const analysis::GridSummary& summary,
              const std::optional<std::string>& failure);
  // Makes the files due at the end of `summary`'s grid, its own (of `grid`)
  // or the session's: the pictures by the drawing workers, the others here.
  // The grid is kept until its pictures have been waited for.
  void make(const analysis::GridSummary& summary, const Grid& grid);
  // In a drawing worker: draws the picture of a job that make() started,
  // and writes it; the line that names its failure.
  std::optional<std::string> draw(std::string_view job) const;
  // Makes the file `name`'s content and writes it, from `grid` (a grid's
  // file) or `grids` (the session's); the line that names its failure.
  std::optional<std::string> attempt(const documents::ReportFile& file, const std::string& name,
                                     const Grid& grid, const analysis::Summaries& grids) const;
  // What makes the file's content as it is written. A grid's file or a
  // picture is made here, whole, before its temporary file is (a drawing
  // that ends its process leaves no file behind); the session's data and
  // page, which grow with it, are made a grid at a time as they are written.
  Directory::Producer content(documents::Content content, const Grid& grid,
                              const analysis::Summaries& grids) const;
  // The file's path as messages show it.
  std::string path(const std::string& name) const;

  Directory directory_;
  record::SessionFacts facts_;
  Clock clock_;
  analysis::Summaries grids_;
  Failures failures_;
  std::set<std::string> missing_;  // the files that could not be made or written
  std::optional<std::chrono::steady_clock::time_point> session_written_;
  std::size_t grids_in_session_files_ = 0;  // when they were last written
  // The least time from then to their next writing.
  std::chrono::steady_clock::duration session_pace_{};
  // A grid is missing from the session's files, or one of them or a page
  // they link failed.
  bool session_behind_ = false;
  using Put = pictures::Drawing::Put;
  pictures::Drawing drawing_;  // last: its jobs are waited for when the publisher goes
};

}  // namespace report
