// Writing the files of a finished grid and of the session.
#include "report/publisher.h"

#include <algorithm>
#include <exception>

#include "pc/escaped.h"
#include "report/history_csv.h"
#include "report/page.h"
#include "report/plots.h"

namespace report {
namespace {

constexpr std::chrono::seconds kSessionPace{1};  // the least time between the session's files

}  // namespace

Publisher::Publisher(Directory directory, SessionFacts facts, Clock clock)
    : directory_(std::move(directory)), facts_(std::move(facts)), clock_(std::move(clock)) {}

void Publisher::publish(GridRecord grid) {
  grids_.push_back(std::move(grid));
  GridRecord& last = grids_.back();
  make(last, true);
  last.keep_summary();  // its pictures' process has its own copy
  session_behind_ = true;
  if (!session_written_ || clock_() - *session_written_ >= kSessionPace) write_session_files();
}

void Publisher::finish() {
  drawing_.wait_all();
  if (session_behind_) write_session_files();
  drawing_.wait_all();
  failures_.insert(failures_.end(), drawing_.failures().begin(), drawing_.failures().end());
}

void Publisher::write_session_files() {
  make(grids_.back(), false);
  // The pace counts from the end of the writing, so that however long it
  // takes, most of the time goes to the grids.
  session_written_ = clock_();
  session_behind_ = false;
}

void Publisher::make(const GridRecord& grid, bool of_grid) {
  auto wanted = [&](const ReportFile& file) {
    return file.of_grid() == of_grid && file.written(grid);
  };
  // The pictures first, each in a process of its own so that they are drawn
  // side by side, while the rest is written; a drawing process sees the
  // grids as they are now.
  for (const ReportFile& file : report_files()) {
    if (!wanted(file) || !file.picture()) continue;
    const std::string failure = "varno: cannot make the report file " + path(file.name(grid));
    drawing_.start({{[this, &file, &grid, failure] {
                       on_fatal_plotting_error([failure](const std::string& words) {
                         Drawing::tell(failure + ": the plotting library failed: " + words);
                       });
                       return attempt(file, grid);
                     },
                     failure, [this, &file, number = grid.number] {
                       picture_missing(file, number);
                     }}});
  }
  for (const ReportFile& file : report_files())
    if (wanted(file) && !file.picture())
      if (const auto failure = attempt(file, grid)) failures_.push_back(*failure);
}

void Publisher::picture_missing(const ReportFile& file, int grid_number) {
  const GridRecord& grid = *std::ranges::find(grids_, grid_number, &GridRecord::number);
  missing_.insert(file.name(grid));
  // The pages as they stand: a grid's own, or the session's of its last grid.
  const ReportFile& page = report_file(file.of_grid() ? Content::kGridPage : Content::kPage);
  // A page that could not be written before is named once.
  if (const auto failure = attempt(page, file.of_grid() ? grid : grids_.back()))
    if (std::ranges::find(failures_, *failure) == failures_.end()) failures_.push_back(*failure);
}

std::optional<std::string> Publisher::attempt(const ReportFile& file,
                                              const GridRecord& grid) const {
  std::string text;
  try {
    text = content(file.content, grid);
  } catch (const std::exception& fault) {
    return "varno: cannot make the report file " + path(file.name(grid)) + ": " + fault.what();
  }
  return write(file.name(grid), text);
}

std::string Publisher::content(Content content, const GridRecord& grid) const {
  switch (content) {
    case Content::kGridData:
      return json_text(grid_document(grid));
    case Content::kHistory:
      return history_csv(grid);
    case Content::kConvergence:
      return convergence_svg(grid);
    case Content::kMap:
      return map_svg(grid);
    case Content::kErrors:
      return error_svg(grid);
    case Content::kGridPage:
      return grid_page(facts_, grid, missing_);
    case Content::kSessionData:
      return json_text(session_document(facts_, grids_));
    case Content::kScaling:
      return scaling_svg(grids_);
    case Content::kPage:
      return index_page(facts_, grids_, missing_);
  }
  return {};
}

std::string Publisher::path(const std::string& name) const {
  return pc::escaped(directory_.path() + "/" + name);
}

std::optional<std::string> Publisher::write(const std::string& name,
                                            const std::string& content) const {
  if (const auto failure = directory_.write(name, content))
    return "varno: cannot write the report file " + path(name) + ": " + *failure;
  return std::nullopt;
}

}  // namespace report
