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
// The session's files name every grid, so that writing them takes longer
// the longer the session: they wait until it has grown by a tenth since
// they were last written, so that their writing comes to the same share of
// each grid however many came before it.
constexpr std::size_t kSessionGrowth = 10;  // a grid more in this many
// And they wait this many times as long as they last took to write, so
// that on slow storage too they take a bounded share of the session's time.
constexpr int kSessionShare = 10;

// A record that holds no more than `summary`: what the session's files, and
// a grid's page made again, are made from once the grid's details are gone.
GridRecord of_summary(const GridSummary& summary) {
  GridRecord record;
  static_cast<GridSummary&>(record) = summary;
  return record;
}

}  // namespace

Publisher::Publisher(Directory directory, SessionFacts facts, Clock clock)
    : directory_(std::move(directory)), facts_(std::move(facts)), clock_(std::move(clock)) {}

void Publisher::publish(GridRecord grid) {
  grids_.push_back(grid.summary());
  // Whole while its pictures are drawn: a page written again for a missing
  // picture shows all that it showed.
  make(std::make_shared<const GridRecord>(std::move(grid)), true);
  session_behind_ = true;
  const std::size_t grown = grids_.size() - grids_in_session_files_;
  if (!session_written_ || (clock_() - *session_written_ >= session_pace_ &&
                            grown * kSessionGrowth >= grids_in_session_files_))
    write_session_files();
}

void Publisher::finish() {
  drawing_.wait_all();
  if (session_behind_) write_session_files();
  drawing_.wait_all();
  failures_.insert(failures_.end(), drawing_.failures().begin(), drawing_.failures().end());
}

void Publisher::write_session_files() {
  const auto started = clock_();
  make(std::make_shared<const GridRecord>(of_summary(grids_.back())), false);
  // The pace counts from the end of the writing, so that however long it
  // takes, most of the time goes to the grids.
  session_written_ = clock_();
  grids_in_session_files_ = grids_.size();
  session_pace_ = std::max<std::chrono::steady_clock::duration>(
      kSessionPace, kSessionShare * (*session_written_ - started));
  session_behind_ = false;
}

void Publisher::make(const std::shared_ptr<const GridRecord>& kept, bool of_grid) {
  const GridRecord& grid = *kept;
  auto wanted = [&](const ReportFile& file) {
    return file.of_grid() == of_grid && file.written(grid);
  };
  // The pictures first, each in a process of its own so that they are drawn
  // side by side, while the rest is written; a drawing process sees the
  // grids as they are now.
  for (const ReportFile& file : report_files()) {
    if (!wanted(file) || !file.picture()) continue;
    const std::string failure = "varno: cannot make the report file " + path(file.name(grid));
    drawing_.start({{[this, &file, kept, failure] {
                       on_fatal_plotting_error([failure](const std::string& words) {
                         Drawing::tell(failure + ": the plotting library failed: " + words);
                       });
                       return attempt(file, *kept);
                     },
                     failure, [this, &file, kept] { picture_missing(file, *kept); }}});
  }
  for (const ReportFile& file : report_files())
    if (wanted(file) && !file.picture())
      if (const auto failure = attempt(file, grid)) failures_.push_back(*failure);
}

void Publisher::picture_missing(const ReportFile& file, const GridRecord& grid) {
  missing_.insert(file.name(grid));
  // The pages as they stand: a grid's own, or the session's of its last grid.
  const ReportFile& page = report_file(file.of_grid() ? Content::kGridPage : Content::kPage);
  // A page that could not be written before is named once.
  if (const auto failure = attempt(page, file.of_grid() ? grid : of_summary(grids_.back())))
    if (std::ranges::find(failures_, *failure) == failures_.end()) failures_.push_back(*failure);
}

std::optional<std::string> Publisher::attempt(const ReportFile& file,
                                              const GridRecord& grid) const {
  const std::string name = file.name(grid);
  try {
    if (const auto failure = directory_.write(name, content(file.content, grid)))
      return "varno: cannot write the report file " + path(name) + ": " + *failure;
  } catch (const std::exception& fault) {
    return "varno: cannot make the report file " + path(name) + ": " + fault.what();
  }
  return std::nullopt;
}

Directory::Producer Publisher::content(Content content, const GridRecord& grid) const {
  auto whole = [](std::string text) -> Directory::Producer {
    return [text = std::move(text)](const Directory::Put& put) { put(text); };
  };
  switch (content) {
    case Content::kGridData:
      return whole(json_text(grid_document(grid)));
    case Content::kHistory:
      return whole(history_csv(grid));
    case Content::kConvergence:
      return whole(convergence_svg(grid));
    case Content::kMap:
      return whole(map_svg(grid));
    case Content::kErrors:
      return whole(error_svg(grid));
    case Content::kWork:
      return whole(work_svg(grid));
    case Content::kOmega:
      return whole(omega_svg(grid));
    case Content::kSpectrum:
      return whole(spectrum_svg(grid));
    case Content::kGridPage:
      return whole(grid_page(facts_, grid, missing_));
    case Content::kSessionData:
      return [this](const Directory::Put& put) { session_json(facts_, grids_, put); };
    case Content::kScaling:
      return whole(scaling_svg(grids_));
    case Content::kPage:
      return [this](const Directory::Put& put) { index_page(facts_, grids_, missing_, put); };
  }
  return {};
}

std::string Publisher::path(const std::string& name) const {
  return pc::escaped(directory_.path() + "/" + name);
}

}  // namespace report
