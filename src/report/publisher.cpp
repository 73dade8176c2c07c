// Writing the files of a finished grid and of the session.
#include "report/publisher.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "documents/grid_json.h"
#include "documents/grid_page.h"
#include "documents/history_csv.h"
#include "documents/index_page.h"
#include "documents/json_values.h"
#include "documents/session_json.h"
#include "analysis/packing.h"
#include "pc/escaped.h"
#include "pictures/canvas.h"
#include "pictures/convergence.h"
#include "pictures/discretisation_map.h"
#include "pictures/error.h"
#include "pictures/map.h"
#include "pictures/mode_energies.h"
#include "pictures/omega.h"
#include "pictures/scaling.h"
#include "pictures/snapshots.h"
#include "pictures/spectrum.h"
#include "pictures/work.h"

namespace report {
namespace {

using analysis::GridSummary;
using documents::Content;
using documents::ReportFile;

constexpr std::chrono::seconds kSessionPace{1};  // the least time between the session's files
// The session's files name every grid, so that writing them takes longer
// the longer the session: they wait until it has doubled since they were
// last written, so that all their writings come to at most three times
// what the last one writes: a bounded number of bytes a grid however many
// came before it.
// And they wait this many times as long as they last took to write, so
// that on slow storage too they take a bounded share of the session's time.
constexpr int kSessionShare = 10;

// A picture's job, as its worker reads it: what the picture shows, its
// file's name, and what it is drawn from (a packed grid, or the packed
// summaries of the session's grids).
struct PictureJob {
  Content content;
  std::string name;
  std::string_view drawn_from;
};

std::string job_head(Content content, const std::string& name) {
  const auto length = static_cast<std::uint32_t>(name.size());
  std::string head(1, static_cast<char>(content));
  head.append(reinterpret_cast<const char*>(&length), sizeof length);
  return head + name;
}

PictureJob read_job(std::string_view message) {
  std::uint32_t length = 0;
  if (message.size() < 1 + sizeof length) throw std::runtime_error("a picture's job cut short");
  std::memcpy(&length, message.data() + 1, sizeof length);
  if (message.size() - 1 - sizeof length < length)
    throw std::runtime_error("a picture's job cut short");
  return {static_cast<Content>(message[0]), std::string(message.substr(1 + sizeof length, length)),
          message.substr(1 + sizeof length + length)};
}

}  // namespace

Publisher::Publisher(Directory directory, record::SessionFacts facts, Clock clock,
                     std::function<bool()> ending)
    : directory_(std::move(directory)),
      facts_(std::move(facts)),
      clock_(std::move(clock)),
      grids_(analysis::Summaries::in_temporary_file()),
      drawing_([this](std::string_view job) { return draw(job); },
               [this] { directory_.let_go(); }, std::move(ending)) {}

void Publisher::publish(analysis::AnalysedGrid grid) {
  grids_.push_back(analysis::summary_of(grid));
  // Whole while its pictures are drawn: a page written again for a missing
  // picture shows all that it showed.
  make(grids_.back(), std::make_shared<const analysis::AnalysedGrid>(std::move(grid)));
  session_behind_ = true;
  const std::size_t grown = grids_.size() - grids_in_session_files_;
  if (!session_written_ || (clock_() - *session_written_ >= session_pace_ &&
                            grown >= grids_in_session_files_))
    write_session_files();
}

void Publisher::finish() {
  drawing_.wait_all();
  if (session_behind_) write_session_files();
  drawing_.wait_all();
}

void Publisher::write_session_files() {
  const auto started = clock_();
  session_behind_ = false;
  make(grids_.back(), nullptr);
  // The pace counts from the end of the writing, so that however long it
  // takes, most of the time goes to the grids.
  session_written_ = clock_();
  grids_in_session_files_ = grids_.size();
  session_pace_ = std::max<std::chrono::steady_clock::duration>(
      kSessionPace, kSessionShare * (*session_written_ - started));
}

void Publisher::make(const GridSummary& summary, const Grid& grid) {
  auto wanted = [&](const ReportFile& file) {
    return file.of_grid() == (grid != nullptr) && file.written(summary);
  };
  // The pictures first, so that they are drawn side by side while the rest
  // is written: a grid's packed once for all of them, the session's from
  // its grids as they are now.
  std::shared_ptr<const pictures::SharedBytes> packed_grid;
  for (const ReportFile& file : documents::report_files()) {
    if (!wanted(file) || !file.picture()) continue;
    if (grid && !packed_grid)
      packed_grid = std::make_shared<const pictures::SharedBytes>(analysis::packed(*grid));
    const std::string name = file.name(summary);
    drawing_.start({[this, head = job_head(file.content, name), of_session = !grid](
                        const Put& put) {
                      put(head);
                      if (of_session) analysis::pack(grids_, put);
                    },
                    "varno: cannot make the report file " + path(name),
                    [this, &file, summary, grid](const std::string& line) {
                      picture_missing(file, summary, grid, line);
                    },
                    packed_grid});
  }
  packed_grid.reset();  // its descriptor closed, for the files below
  // A page may have been written already, for a picture that failed while
  // the others were started: one that cannot be written now, with what is
  // missing since, is not left linking it.
  for (const ReportFile& file : documents::report_files()) {
    if (!wanted(file) || file.picture()) continue;
    if (file.content == Content::kGridPage || file.content == Content::kPage)
      rewrite(file, summary, grid);
    else
      settle(file, summary, attempt(file, file.name(summary), grid, grids_));
  }
}

std::optional<std::string> Publisher::draw(std::string_view message) const {
  const PictureJob job = read_job(message);
  pictures::on_fatal_plotting_error(
      [failure = "varno: cannot make the report file " + path(job.name)](const std::string& words) {
        pictures::Drawing::tell(failure + ": the plotting library failed: " + words);
      });
  if (job.content == Content::kScaling)
    return attempt(documents::report_file(job.content), job.name, nullptr,
                   analysis::unpacked_summaries(job.drawn_from));
  return attempt(documents::report_file(job.content), job.name,
                 std::make_shared<const analysis::AnalysedGrid>(
                     analysis::unpacked_grid(job.drawn_from)),
                 {});
}

void Publisher::picture_missing(const ReportFile& file, const GridSummary& summary,
                                const Grid& grid, const std::string& line) {
  settle(file, summary, line);
  // The pages as they stand: a grid's own, or the session's of its last grid.
  const ReportFile& page = documents::report_file(grid ? Content::kGridPage : Content::kPage);
  rewrite(page, grid ? summary : grids_.back(), grid);
}

void Publisher::rewrite(const ReportFile& page, const GridSummary& summary, const Grid& grid) {
  std::optional<std::string> failure = attempt(page, page.name(summary), grid, grids_);
  if (failure) {
    if (const auto kept = directory_.remove(page.name(summary)))
      *failure += "; nor can the page written before, which shows the missing file, be removed: " +
                  *kept;
    else
      failure = attempt(page, page.name(summary), grid, grids_);
  }
  settle(page, summary, failure);
}

void Publisher::settle(const ReportFile& file, const GridSummary& summary,
                       const std::optional<std::string>& failure) {
  const std::string name = file.name(summary);
  const Failures::File key{file.of_grid() ? static_cast<std::size_t>(summary.number)
                                          : Failures::kSession,
                           static_cast<std::size_t>(&file - documents::report_files().data())};
  if (!failure) {
    missing_.erase(name);
    return failures_.written(key);
  }
  missing_.insert(name);
  failures_.failed(key, file.of_grid() ? documents::stem(summary) : "the session", path(name),
                   *failure);
  session_behind_ = true;
}

std::optional<std::string> Publisher::attempt(const ReportFile& file, const std::string& name,
                                              const Grid& grid,
                                              const analysis::Summaries& grids) const {
  try {
    if (const auto failure = directory_.write(name, content(file.content, grid, grids)))
      return "varno: cannot write the report file " + path(name) + ": " + *failure;
  } catch (const std::exception& fault) {
    return "varno: cannot make the report file " + path(name) + ": " + fault.what();
  }
  return std::nullopt;
}

Directory::Producer Publisher::content(Content content, const Grid& grid,
                                       const analysis::Summaries& grids) const {
  auto whole = [](std::string text) -> Directory::Producer {
    return [text = std::move(text)](const Directory::Put& put) { put(text); };
  };
  switch (content) {
    // A grid's thousands of numbers on one line: a quarter smaller.
    case Content::kGridData:
      return whole(
          documents::json_text(documents::grid_document(*grid), documents::Layout::kOneLine));
    case Content::kHistory: return whole(documents::history_csv(*grid));
    case Content::kConvergence: return whole(pictures::convergence_svg(*grid));
    case Content::kMap: return whole(pictures::map_svg(*grid));
    case Content::kErrors: return whole(pictures::error_svg(*grid));
    case Content::kWork: return whole(pictures::work_svg(*grid));
    case Content::kOmega: return whole(pictures::omega_svg(*grid));
    case Content::kSpectrum: return whole(pictures::spectrum_svg(*grid));
    case Content::kModes: return whole(pictures::modes_svg(*grid));
    case Content::kSnapshots: return whole(pictures::snapshots_svg(*grid));
    case Content::kDiscretisation: return whole(pictures::discretisation_svg(*grid));
    case Content::kGridPage: return whole(documents::grid_page(facts_, *grid, missing_));
    case Content::kSessionData:
      return [this, &grids](const Directory::Put& put) {
        documents::session_json(facts_, grids, put);
      };
    case Content::kScaling: return whole(pictures::scaling_svg(grids));
    case Content::kPage:
      return [this, &grids](const Directory::Put& put) {
        documents::index_page(facts_, grids, missing_, put);
      };
  }
  return {};
}

std::string Publisher::path(const std::string& name) const {
  return pc::escaped(directory_.path() + "/" + name);
}

}  // namespace report
