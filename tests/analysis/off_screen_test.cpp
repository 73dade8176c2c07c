// Runs off the screen: they never touch the session's machine or
// observer, and tasks side by side each run once.
#include "analysis/off_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/exact.h"
#include "pc/machine.h"
#include "problem.h"
#include "record/recorder.h"
#include "recorded_grid.h"

namespace {

// The screen and keyboard of the session's machine, as the analysis finds
// them: it must never reach them.
struct CountingHost : pc::Host {
  int polls = 0, touches = 0;
  void fetch_keys(pc::Machine& machine, bool wait) override {
    ++polls;
    pc::Host::fetch_keys(machine, wait);
  }
  void touched(pc::Machine&) override { ++touches; }
};

TEST(OffScreen, TheAnalysisNeverTouchesTheSessionsMachineOrObserver) {
  CountingHost host;
  pc::Machine session(host);
  const pc::Machine::Use use(session);
  Problem p;
  p.grid(20, 12);
  analysis::AnalysedGrid grid;
  record::Recorder recorder([&](const solvers::BandView& system, record::GridRecord finished) {
    grid.record = std::move(finished);
    analysis::assess(grid, system);
  });
  record_grid(recorder, p);
  const solvers::Observing observing(&recorder);
  const int polls = host.polls, touches = host.touches;
  const std::string screen = session.row_text(session.shown_cursor().row);
  analysis::analyse(grid, p.band());
  EXPECT_EQ(host.polls, polls);
  EXPECT_EQ(host.touches, touches);
  EXPECT_EQ(session.row_text(session.shown_cursor().row), screen);
  EXPECT_EQ(&pc::Machine::current(), &session);
  EXPECT_EQ(solvers::observer(), &recorder);
  for (int s = 0; s < 3; ++s) EXPECT_EQ(grid.analysis.runs[s].replay_matches, true) << s;
}

TEST(OffScreen, EveryTaskRunsOnceAndAFailureComesBack) {
  std::vector<int> runs(40, 0);
  std::vector<std::function<void()>> tasks;
  for (int& count : runs) tasks.emplace_back([&count] { ++count; });
  analysis::run_side_by_side(tasks);
  EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), 40);
  tasks.emplace_back([] { throw std::runtime_error("task failed"); });
  EXPECT_THROW(analysis::run_side_by_side(tasks), std::runtime_error);
  EXPECT_EQ(std::count(runs.begin(), runs.end(), 2), 40);
}

// A task that runs tasks side by side itself, while the threads are busy
// with the call it belongs to: its tasks run, each once.
TEST(OffScreen, TasksSideBySideFromATask) {
  std::vector<std::atomic<int>> runs(8 * 8);
  std::vector<std::function<void()>> outer;
  for (int o = 0; o < 8; ++o)
    outer.emplace_back([&, o] {
      std::vector<std::function<void()>> inner;
      for (int i = 0; i < 8; ++i) inner.emplace_back([&, o, i] { ++runs[8 * o + i]; });
      analysis::run_side_by_side(inner);
    });
  analysis::run_side_by_side(outer);
  for (std::size_t r = 0; r < runs.size(); ++r) EXPECT_EQ(runs[r], 1) << r;
}

// Call after call, small and large, as a long session's analysis makes
// them: every task runs once each time, and no call waits for ever on a
// helper that missed it.
TEST(OffScreen, ManyCallsInARow) {
  for (int call = 0; call < 4000; ++call) {
    const std::size_t count = call % 2 == 0 ? 3 : 24;
    std::vector<std::atomic<int>> runs(count);
    std::vector<std::function<void()>> tasks;
    for (std::size_t t = 0; t < count; ++t) tasks.emplace_back([&, t] { ++runs[t]; });
    analysis::run_side_by_side(tasks);
    for (std::size_t t = 0; t < count; ++t) ASSERT_EQ(runs[t], 1) << call << " " << t;
  }
}

}  // namespace
