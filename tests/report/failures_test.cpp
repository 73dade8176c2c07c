// The report's failures as standard error tells them: a line per grid and
// cause, each file once, in an order that does not depend on the order in
// which the failures became known.
#include "report/failures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using report::Failures;

// One failure as the tests tell it. The pair in file identifies the file and gives its place in
// the order: first the grid's number, then a number within the grid, with the session's files
// after the grids'.
struct Told {
  Failures::File file;
  // The owner as a merged line words it, as in "2 more files of 002-4x4".
  const char* of;
  std::string path, reason;
};

// The line for a file that fails alone. When several share an owner and a reason, the expected
// text has the count put between the path and the colon.
std::string line(const Told& told) {
  return "varno: cannot write the report file " + told.path + ": " + told.reason;
}

Failures told(const std::vector<Told>& failures) {
  Failures all;
  for (const Told& failure : failures)
    all.failed(failure.file, failure.of, failure.path, line(failure));
  return all;
}

const std::string kLost = "No such file or directory", kFull = "No space left on device";
// The second numbers 0, 1 and 8 make the JSON file the one named for the lost files of grid 2. The
// map fails for another reason and so gets its own line.
const Told kJson{{2, 0}, "002-4x4", "d/002-4x4.json", kLost};
const Told kCsv{{2, 1}, "002-4x4", "d/002-4x4-history.csv", kLost};
const Told kMap{{2, 3}, "002-4x4", "d/002-4x4-map.svg", kFull};
const Told kPage{{2, 8}, "002-4x4", "d/002-4x4.html", kLost};
const Told kFirstGrid{{1, 8}, "001-3x3", "d/001-3x3.html", kLost};
const Told kSession{{Failures::kSession, 9}, "the session", "d/session.json", kLost};
const Told kIndex{{Failures::kSession, 11}, "the session", "d/index.html", kLost};

TEST(Failures, ALineAGridAndCauseTheFirstFileNamedTheOthersCounted) {
  const std::vector<std::string> expected = {
      "varno: cannot write the report file d/001-3x3.html: " + kLost,
      "varno: cannot write the report file d/002-4x4.json and 2 more files of 002-4x4: " + kLost,
      "varno: cannot write the report file d/002-4x4-map.svg: " + kFull,
      "varno: cannot write the report file d/session.json and 1 more file of the session: " + kLost,
  };
  std::vector<Told> failures = {kJson, kCsv, kMap, kPage, kFirstGrid, kSession, kIndex};
  // Permuting has to start from the sorted order, by the same projection, or the earlier orders
  // would be skipped. The seven paths differ, so 5040 orders are tried.
  std::ranges::sort(failures, {}, [](const Told& t) { return t.path; });
  // Whatever order the failures are told in, the lines are the same.
  do {
    EXPECT_EQ(told(failures).lines(), expected);
  } while (std::ranges::next_permutation(failures, {}, [](const Told& t) { return t.path; }).found);
}

TEST(Failures, AFileIsNamedOnceByItsLastAttempt) {
  // The session's file is told twice but counted once, so the line says 1 more file, not 2.
  Failures failures = told({kSession, kIndex, kSession});
  EXPECT_EQ(failures.lines(),
            std::vector<std::string>{"varno: cannot write the report file d/session.json and 1 "
                                     "more file of the session: " + kLost});
  Told full = kSession;
  // A new reason replaces the old one and splits the pair: each file now stands alone, in the
  // order 9, 11.
  full.reason = kFull;
  failures.failed(full.file, full.of, full.path, line(full));
  EXPECT_EQ(failures.lines(), (std::vector<std::string>{line(full), line(kIndex)}));
  // Written after all: its failure is taken back.
  failures.written(kSession.file);
  failures.written(kIndex.file);
  EXPECT_TRUE(failures.empty());
  EXPECT_TRUE(failures.lines().empty());
}

TEST(Failures, OtherPartsFirstEachOnALineOfItsOwn) {
  // The page's failure is told first, yet its line comes last. The added lines keep the order of
  // their adding and are not merged, though both concern one grid and one cause.
  Failures failures = told({kPage});
  failures.add("varno: cannot make the exact solution of 002-4x4: std::bad_alloc");
  failures.add("varno: cannot make the analysis of 002-4x4: std::bad_alloc");
  EXPECT_FALSE(failures.empty());
  const std::vector<std::string> expected = {
      "varno: cannot make the exact solution of 002-4x4: std::bad_alloc",
      "varno: cannot make the analysis of 002-4x4: std::bad_alloc", line(kPage)};
  EXPECT_EQ(failures.lines(), expected);
}

}  // namespace
