// Writing the files of a finished grid.
#include "report/publisher.h"

#include "pc/escaped.h"
#include "report/history_csv.h"
#include "report/page.h"
#include "report/plots.h"

namespace report {

Publisher::Publisher(Directory directory, SessionFacts facts)
    : directory_(std::move(directory)), facts_(std::move(facts)) {}

void Publisher::publish(GridRecord grid) {
  grids_.push_back(std::move(grid));
  const GridRecord& last = grids_.back();
  for (const ReportFile& file : report_files())
    if (file.written(last)) write(file.name(last), content(file.content, last));
}

std::string Publisher::content(Content content, const GridRecord& grid) const {
  switch (content) {
    case Content::kGridData:
      return grid_document(grid).dump(1) + "\n";
    case Content::kHistory:
      return history_csv(grid);
    case Content::kConvergence:
      return convergence_svg(grid);
    case Content::kMap:
      return map_svg(grid);
    case Content::kErrors:
      return error_svg(grid);
    case Content::kSessionData:
      return session_document(facts_, grids_).dump(1) + "\n";
    case Content::kScaling:
      return scaling_svg(grids_);
    case Content::kPage:
      return index_page(grids_);
  }
  return {};
}

void Publisher::write(const std::string& name, const std::string& content) {
  if (const auto failure = directory_.write(name, content))
    failures_.push_back("varno: cannot write the report file " +
                        pc::escaped(directory_.path() + "/" + name) + ": " + *failure);
}

}  // namespace report
