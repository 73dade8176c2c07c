// Publishing: a grid's own files at once, the session's at most once a
// second, when the session has doubled, and at its end; and a long
// session's memory that does not grow with its grids. The heap is
// measured by counting every allocation of this program, and its peak
// taken.
#include "report/publisher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analysed_grid.h"
#include "counted_heap.h"
#include "documents/contents.h"
#include "report_session.h"
#include "scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A grid's own files are written at once; the session's, which grow with
// it, at most once a second and at the end.
TEST(ReportPublisher, TheSessionsFilesAtMostOnceASecondAndAtTheEnd) {
  const ScratchDirectory scratch("varno-report");
  const fs::path& directory = scratch.path();
  std::chrono::steady_clock::time_point now{};
  report::Publisher publisher(claimed(directory.string()), facts_of_a_test(), [&] { return now; });
  // The grids that session.json and index.html name, and whether the page
  // shows scaling.svg (drawn apart, it may still be on its way).
  auto in_session_files = [&]() -> std::vector<std::size_t> {
    if (!fs::exists(directory / "session.json")) return {};
    std::ifstream session(directory / "session.json"), page(directory / "index.html");
    const std::string html{std::istreambuf_iterator<char>(page), {}};
    std::size_t rows = 0;
    for (auto at = html.find("<tr class=\"grid\">"); at != std::string::npos;
         at = html.find("<tr class=\"grid\">", at + 1))
      ++rows;
    const bool scaling = html.find("src=\"scaling.svg\"") != std::string::npos;
    return {json::parse(session)["grids"].size(), rows, scaling ? 1u : 0u};
  };
  struct Step {
    int at_ms;                          // the grid ends then
    std::vector<std::size_t> expected;  // grids in session.json and in index.html, scaling
  };
  const Step steps[] = {{0, {1, 1, 0}},    {400, {1, 1, 0}},  {999, {1, 1, 0}},
                        {1000, {4, 4, 1}}, {1999, {4, 4, 1}}, {1999, {4, 4, 1}},
                        {1999, {4, 4, 1}}, {2000, {8, 8, 1}}, {2100, {8, 8, 1}}};
  int number = 0;
  for (const Step& step : steps) {
    now = std::chrono::steady_clock::time_point{} + std::chrono::milliseconds(step.at_ms);
    ++number;
    publisher.publish(assessed_grid({3 + number, 3 + number}, number));
    const std::string stem = documents::stem(publisher.grids().back());
    for (const char* own : {".json", ".html"})
      EXPECT_TRUE(fs::exists(directory / (stem + own))) << stem + own << " at once";
    EXPECT_EQ(in_session_files(), step.expected) << "grid " << number << " at " << step.at_ms;
  }
  publisher.finish();
  EXPECT_EQ(in_session_files(), (std::vector<std::size_t>{9, 9, 1})) << "at the end";
  std::vector<std::string> present;  // the pictures drawn by then
  for (const auto& entry : fs::directory_iterator(directory))
    present.push_back(entry.path().filename().string());
  std::sort(present.begin(), present.end());
  EXPECT_EQ(present, documents::files_written(publisher.grids()));
  fs::remove(directory / "session.json");
  publisher.finish();
  EXPECT_FALSE(fs::exists(directory / "session.json")) << "nothing missing, nothing written";
  EXPECT_TRUE(publisher.failures().empty());
}

// Once the session's files name many grids, they wait for the session to
// double, however long since they were last written: writing them takes
// longer the more grids they name.
TEST(ReportPublisher, TheSessionsFilesWaitForTheSessionToDouble) {
  const ScratchDirectory scratch("varno-report");
  const fs::path& directory = scratch.path();
  std::chrono::steady_clock::time_point now{};
  report::Publisher publisher(claimed(directory.string()), facts_of_a_test(), [&] { return now; });
  auto named = [&] {
    std::ifstream session(directory / "session.json");
    return json::parse(session)["grids"].size();
  };
  struct Step {
    int grids;  // published a millisecond apart, the last at the step's time
    int at_s;
    std::size_t named;  // by session.json after them
  };
  const Step steps[] = {{1, 0, 1},   {19, 1, 20},  {1, 5, 20}, {18, 9, 20},
                        {1, 9, 40},   {39, 20, 40}, {1, 20, 80}};
  int number = 0;
  for (const Step& step : steps) {
    for (int g = 0; g < step.grids; ++g) {
      now = std::chrono::steady_clock::time_point{} + std::chrono::seconds(step.at_s) -
            std::chrono::milliseconds(step.grids - 1 - g);
      ++number;
      publisher.publish(assessed_grid({3 + number % 3, 3 + number % 3}, number));
    }
    EXPECT_EQ(named(), step.named) << "after grid " << number;
  }
  publisher.finish();
  EXPECT_EQ(named(), std::size_t(number)) << "at the end";
  EXPECT_TRUE(publisher.failures().empty());
}

// The peak of the heap while a session publishes its first 200 grids, and
// while it goes on to 1200: it grows by a small part of a summary a grid,
// the summaries being kept in a file, where keeping them in memory would
// grow it by a summary a grid, and keeping their records or building the
// session's files whole by several times that.
TEST(SessionMemory, ThePeakGrowsByASummaryAGrid) {
  const ScratchDirectory scratch("varno-memory");
  const fs::path& directory = scratch.path();
  const analysis::AnalysedGrid grid = assessed_grid({3, 3});
  std::chrono::steady_clock::time_point now{};
  std::size_t early = 0;
  {
    report::Claimed claim = report::Directory::claim(directory);
    ASSERT_TRUE(claim.directory) << claim.refusal;
    // The session's files at most every hundredth grid.
    report::Publisher publisher(std::move(*claim.directory), {}, [&] { return now; });
    constexpr int kEarly = 200, kLate = 1200;
    int number = 0;
    auto publish_up_to = [&](int last) {
      while (number < last) {
        analysis::AnalysedGrid next = grid;
        next.record.number = ++number;
        now += std::chrono::milliseconds(10);
        publisher.publish(std::move(next));
      }
      publisher.settle();
    };
    counted_heap::peak = counted_heap::in_use.load();
    publish_up_to(kEarly);
    early = counted_heap::peak;
    counted_heap::peak = counted_heap::in_use.load();
    publish_up_to(kLate);
    publisher.finish();
    const std::size_t late = counted_heap::peak;
    EXPECT_TRUE(publisher.failures().empty());
    ASSERT_EQ(publisher.grids().size(), std::size_t{kLate});
    const double per_grid = static_cast<double>(late - std::min(late, early)) / (kLate - kEarly);
    EXPECT_LE(per_grid, 0.1 * sizeof(analysis::GridSummary))
        << "a summary is " << sizeof(analysis::GridSummary) << " bytes, a record "
        << sizeof(analysis::AnalysedGrid) << "; peak " << early << " at " << kEarly << " grids, "
        << late << " at " << kLate;
    std::printf("peak %zu at %d grids, %zu at %d: %.0f bytes a later grid (a summary %zu)\n", early,
                kEarly, late, kLate, per_grid, sizeof(analysis::GridSummary));
  }
}

}  // namespace
