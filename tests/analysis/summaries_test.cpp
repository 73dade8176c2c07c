// The summaries of a session's grids: each keeps its grid's figures, and
// they live in shared mappings, not on the heap, so that the drawing
// processes that the report forks see them without a fork copying their
// pages: a long session's forks cost what a short one's do.
#include "analysis/summaries.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <string>
#include <type_traits>

#include "analysed_grid.h"
#include "counted_heap.h"

namespace {

// The summary a session keeps of a grid: its figures, and no memory of its
// own, so that a long session's summaries can lie in shared mappings.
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

// The summaries live in shared mappings, not on the heap, so that the
// drawing processes that the report forks see them without a fork copying
// their pages: a long session's forks cost what a short one's do. They keep
// their order across mappings, a copy has mappings of its own, and a forked
// process reads them as the session does.
TEST(SessionMemory, TheSummariesAreSeenByAForkNotCopiedIntoIt) {
  analysis::GridSummary summary = analysis::summary_of(assessed_grid({3, 3}));
  constexpr int kGrids = 10000;  // the room of more than two mappings
  const std::size_t heap_before = counted_heap::in_use;
  analysis::Summaries grids;
  for (int number = 1; number <= kGrids; ++number) {
    summary.number = number;
    grids.push_back(summary);
  }
  EXPECT_LT(counted_heap::in_use - heap_before, std::size_t{1024}) << "the heap holds no summary";
  const analysis::Summaries copy = grids;
  int number = 0;
  for (const analysis::GridSummary& grid : copy) EXPECT_EQ(grid.number, ++number);
  EXPECT_EQ(number, kGrids);
  // Whether the address lies in a mapping shared with forked processes.
  auto shared = [](const void* address) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
      std::uintptr_t start = 0, end = 0;
      char perms[5] = {};
      if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR " %4s", &start, &end, perms) != 3)
        continue;
      const auto at = reinterpret_cast<std::uintptr_t>(address);
      if (start <= at && at < end) return perms[3] == 's';
    }
    return false;
  };
  for (const analysis::GridSummary* grid : {&grids[0], &grids[4096], &grids.back(), &copy[5000]})
    EXPECT_TRUE(shared(grid)) << "summary " << grid->number;
  EXPECT_NE(&copy[0], &grids[0]);
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(grids[4095].number == 4096 && grids.back().number == kGrids ? 0 : 1);
  int status = -1;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "read in a forked process";
}

}  // namespace
