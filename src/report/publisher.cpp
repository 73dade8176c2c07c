// Writing the files of a finished grid and of the session.
#include "report/publisher.h"

#include "report/files.h"
#include "report/page.h"
#include "report/plots.h"

namespace report {
namespace {

constexpr std::chrono::seconds kSessionPace{1};  // the least time between the session's files

}  // namespace

Publisher::Publisher(std::string directory, SessionFacts facts, Clock clock)
    : directory_(std::move(directory)), facts_(std::move(facts)), clock_(std::move(clock)) {}

void Publisher::publish(GridRecord grid) {
  grids_.push_back(std::move(grid));
  const GridRecord& last = grids_.back();
  for (const ReportFile& file : report_files())
    if (file.of_grid() && file.written(last)) write(file.name(last), content(file.content, last));
  session_behind_ = true;
  if (!session_written_ || clock_() - *session_written_ >= kSessionPace) write_session_files();
}

void Publisher::finish() {
  if (session_behind_) write_session_files();
}

void Publisher::write_session_files() {
  const GridRecord& last = grids_.back();
  for (const ReportFile& file : report_files())
    if (!file.of_grid() && file.written(last)) write(file.name(last), content(file.content, last));
  // The pace counts from the end of the writing, so that however long it
  // takes, most of the time goes to the grids.
  session_written_ = clock_();
  session_behind_ = false;
}

std::string Publisher::content(Content content, const GridRecord& grid) const {
  switch (content) {
    case Content::kGridData:
      return grid_document(grid).dump(1) + "\n";
    case Content::kConvergence:
      return convergence_svg(grid);
    case Content::kMap:
      return map_svg(grid);
    case Content::kErrors:
      return error_svg(grid);
    case Content::kGridPage:
      return grid_page(grid);
    case Content::kSessionData:
      return session_document(facts_, grids_).dump(1) + "\n";
    case Content::kScaling:
      return scaling_svg(grids_);
    case Content::kPage:
      return index_page(facts_, grids_);
  }
  return {};
}

void Publisher::write(const std::string& name, const std::string& content) {
  const std::string path = directory_ + "/" + name;
  if (const auto failure = write_file(path, content))
    failures_.push_back("varno: cannot write the report file " + path + ": " + *failure);
}

}  // namespace report
