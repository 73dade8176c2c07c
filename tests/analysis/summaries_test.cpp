// The summaries of a session's grids: each keeps its grid's figures, and
// the session's come back whole and in order from wherever they are kept:
// a file, memory, or a file as far as it could be written and memory after.
#include "analysis/summaries.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "analysed_grid.h"
#include "counted_heap.h"
#include "scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// The summary a session keeps of a grid: its figures, and no memory of its
// own, so that its bytes are all of it.
TEST(Summaries, ASummaryKeepsItsGridsFigures) {
  static_assert(std::is_trivially_copyable_v<analysis::GridSummary>);
  const analysis::AnalysedGrid grid = assessed_grid({10, 10}, 4);
  const analysis::GridSummary summary = analysis::summary_of(grid);
  EXPECT_EQ(summary.number, 4);
  EXPECT_EQ(summary.nx, 10);
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(summary.runs[s].iterations, grid.record.runs[s].iterations) << s;
    EXPECT_EQ(summary.runs[s].seconds, grid.record.runs[s].seconds) << s;
    EXPECT_EQ(summary.runs[s].max_error, grid.analysis.runs[s].max_error) << s;
    EXPECT_EQ(summary.runs[s].residual, grid.analysis.runs[s].residual) << s;
  }
  EXPECT_TRUE(summary.exact_known);
}

// A session's summaries, each its own: numbered, its sizes, a figure and
// a discretisation of its own or none.
std::vector<analysis::GridSummary> a_session(int grids) {
  const analysis::GridSummary first = analysis::summary_of(analysed({5, 4}).grid);
  std::vector<analysis::GridSummary> session;
  for (int number = 1; number <= grids; ++number) {
    analysis::GridSummary summary = first;
    summary.number = number;
    summary.nx = 3 + number % 20, summary.ny = 3 + number % 17;
    summary.runs[number % 3].iterations = number;
    summary.kappa = 0.5 * number;
    if (number % 2) summary.discretisation.reset();
    session.push_back(summary);
  }
  return session;
}

// The file's size limited (RLIMIT_FSIZE) while the object lives: a write
// past it writes what fits and then fails (EFBIG), the signal it raises
// ignored.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    signal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, signal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
  void (*signal_)(int);
};

// Two thousand summaries come back in order, each whole, as often as they
// are read. Kept in a file, they take no more of the heap than a few
// blocks of them; where the file cannot be made, or a write to it fails
// part way (the disk full), they are all there still, the later ones in
// memory.
TEST(Summaries, EverySummaryComesBackInOrderWhereverItIsKept) {
  constexpr int kGrids = 2000;
  const std::vector<analysis::GridSummary> session = a_session(kGrids);
  const std::size_t all = kGrids * sizeof(analysis::GridSummary);
  const ScratchDirectory scratch("varno-summaries");
  struct Case {
    const char* name;
    std::function<analysis::Summaries()> store;
    std::size_t limit = 0;  // the file's size at the most, 0 for none
    bool in_file;  // whether they are there, not in memory
  };
  const Case cases[] = {
      {"in a file", [&] { return analysis::Summaries::in_file(scratch.path()); }, 0, true},
      {"in memory", [] { return analysis::Summaries(); }, 0, false},
      {"no directory for the file",
       [&] { return analysis::Summaries::in_file(scratch.path() / "missing"); }, 0, false},
      {"the file full in its third block",
       [&] { return analysis::Summaries::in_file(scratch.path()); }, all / 12, false},
  };
  for (const Case& c : cases) {
    const std::size_t heap_before = counted_heap::in_use;
    analysis::Summaries grids = c.store();
    {
      std::optional<FileSizeLimit> full;
      if (c.limit) full.emplace(c.limit);
      for (const analysis::GridSummary& grid : session) grids.push_back(grid);
    }
    const std::size_t held = counted_heap::in_use - heap_before;
    if (c.in_file) EXPECT_LT(held, all / 10) << c.name;
    else EXPECT_GE(held, c.limit ? all / 2 : all) << c.name;
    ASSERT_EQ(grids.size(), session.size()) << c.name;
    EXPECT_TRUE(grids.back() == session.back()) << c.name;
    for (int reading = 1; reading <= 2; ++reading) {
      std::size_t at = 0;
      for (const analysis::GridSummary& grid : grids) {
        ASSERT_LT(at, session.size()) << c.name;
        ASSERT_TRUE(grid == session[at]) << c.name << ": summary " << at << ", reading " << reading;
        ++at;
      }
      EXPECT_EQ(at, session.size()) << c.name << ", reading " << reading;
    }
  }
}

// A file cut short under its summaries (by another process, say) fails the
// reading, in words that say so, rather than make up the summaries missing.
TEST(Summaries, AFileCutShortUnderThemFailsTheirReading) {
  const ScratchDirectory scratch("varno-summaries");
  analysis::Summaries grids = analysis::Summaries::in_file(scratch.path());
  for (const analysis::GridSummary& grid : a_session(500)) grids.push_back(grid);
  bool cut = false;  // the file: the session's descriptor of an unnamed file in the directory
  for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
    std::error_code none;
    const std::string file = fs::read_symlink(fd.path(), none).string();
    if (file.starts_with(scratch.path().string() + "/") && file.ends_with(" (deleted)"))
      cut = ::ftruncate(std::stoi(fd.path().filename().string()), 1000) == 0;
  }
  ASSERT_TRUE(cut) << "no file of the summaries";
  try {
    for (const analysis::GridSummary& grid : grids) EXPECT_GT(grid.number, 0);
    ADD_FAILURE() << "read whole";
  } catch (const std::runtime_error& fault) {
    EXPECT_STREQ(fault.what(), "the grids' summaries cannot be read back: their file is cut short");
  }
}

}  // namespace
