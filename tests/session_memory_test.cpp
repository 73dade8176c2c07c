// A long session's memory does not grow with its grids: the report keeps a
// small summary of each grid whose files are written, and writes the
// session's files a grid at a time. The heap is measured by counting every
// allocation of this program, and its peak taken; the shared memory that
// holds the summaries by the pages of it that this process has touched.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <cstdio>
#include <string>

#include "problem.h"
#include "recorded_grid.h"
#include "report/exact.h"
#include "report/publisher.h"
#include "report/recorder.h"
#include "scratch_directory.h"

namespace {

std::atomic<std::size_t> in_use{0}, peak{0};

void* counted(void* memory) {
  if (memory == nullptr) throw std::bad_alloc();
  const std::size_t now = in_use += malloc_usable_size(memory);
  for (std::size_t seen = peak; now > seen && !peak.compare_exchange_weak(seen, now);) {
  }
  return memory;
}

// Shared memory only grows while the session goes on.
std::size_t shared_bytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("RssShmem:")) return std::stoul(line.substr(9)) * 1024;
  ADD_FAILURE() << "no RssShmem in /proc/self/status";
  return 0;
}

}  // namespace

// The other forms of new and delete come to these.
void* operator new(std::size_t size) { return counted(std::malloc(size == 0 ? 1 : size)); }
// What this operator new took from malloc goes back to free: the compiler,
// seeing a delete, would call that a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
  if (memory == nullptr) return;
  in_use -= malloc_usable_size(memory);
  std::free(memory);
}
#pragma GCC diagnostic pop
void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }

namespace {

namespace fs = std::filesystem;

// A 3 by 3 grid's runs as the recorder keeps them and the report assesses
// them.
report::GridRecord recorded_3x3() {
  SquareGrid p(3);
  report::GridRecord kept;
  report::Recorder recorder([&](const solvers::BandView& system, report::GridRecord grid) {
    report::assess(grid, system);
    kept = std::move(grid);
  });
  record_grid(recorder, p);
  return kept;
}

// The peak of the heap and the summaries' memory while a session publishes
// its first 200 grids, and while it goes on to 1200: it grows by the later
// grids' summaries and little else, where keeping their records or
// building the session's files whole would grow it by several times a
// summary a grid.
TEST(SessionMemory, ThePeakGrowsByASummaryAGrid) {
  const ScratchDirectory scratch("varno-memory");
  const fs::path& directory = scratch.path();
  const report::GridRecord grid = recorded_3x3();
  std::chrono::steady_clock::time_point now{};
  std::size_t early = 0;
  {
    report::Claimed claim = report::Directory::claim(directory);
    ASSERT_TRUE(claim.directory) << claim.refusal;
    // The session's files every hundredth grid.
    report::Publisher publisher(std::move(*claim.directory), {}, [&] { return now; });
    constexpr int kEarly = 200, kLate = 1200;
    int number = 0;
    auto publish_up_to = [&](int last) {
      while (number < last) {
        report::GridRecord next = grid;
        next.number = ++number;
        now += std::chrono::milliseconds(10);
        publisher.publish(std::move(next));
      }
      publisher.settle();
    };
    peak = in_use.load();
    publish_up_to(kEarly);
    early = peak + shared_bytes();
    peak = in_use.load();
    publish_up_to(kLate);
    publisher.finish();
    const std::size_t late = peak + shared_bytes();
    EXPECT_TRUE(publisher.failures().empty());
    ASSERT_EQ(publisher.grids().size(), std::size_t{kLate});
    const double per_grid = static_cast<double>(late - std::min(late, early)) / (kLate - kEarly);
    EXPECT_LE(per_grid, 1.5 * sizeof(report::GridSummary))
        << "a summary is " << sizeof(report::GridSummary) << " bytes, a record "
        << sizeof(report::GridRecord) << "; peak " << early << " at " << kEarly << " grids, "
        << late << " at " << kLate;
    std::printf("peak %zu at %d grids, %zu at %d: %.0f bytes a later grid (a summary %zu)\n",
                early, kEarly, late, kLate, per_grid, sizeof(report::GridSummary));
  }
}

// The summaries live in shared mappings, not on the heap, so that the
// drawing processes that the report forks see them without a fork copying
// their pages: a long session's forks cost what a short one's do. They keep
// their order across mappings, a copy has mappings of its own, and a forked
// process reads them as the session does.
TEST(SessionMemory, TheSummariesAreSeenByAForkNotCopiedIntoIt) {
  report::GridSummary summary = recorded_3x3().summary();
  constexpr int kGrids = 10000;  // the room of more than two mappings
  const std::size_t heap_before = in_use;
  report::Summaries grids;
  for (int number = 1; number <= kGrids; ++number) {
    summary.number = number;
    grids.push_back(summary);
  }
  EXPECT_LT(in_use - heap_before, std::size_t{1024}) << "the heap holds no summary";
  const report::Summaries copy = grids;
  int number = 0;
  for (const report::GridSummary& grid : copy) EXPECT_EQ(grid.number, ++number);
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
  for (const report::GridSummary* grid : {&grids[0], &grids[4096], &grids.back(), &copy[5000]})
    EXPECT_TRUE(shared(grid)) << "summary " << grid->number;
  EXPECT_NE(&copy[0], &grids[0]);
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(grids[4095].number == 4096 && grids.back().number == kGrids ? 0 : 1);
  int status = -1;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "read in a forked process";
}

}  // namespace
