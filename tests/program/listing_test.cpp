// The listing and the map, through whole sessions of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "runs_3x3.h"
#include "session.h"

namespace {

using Rows = std::vector<std::string>;

// An empty line inside the text stays as an empty row, but the newline that ends the text adds
// none.
Rows rows_of(const std::string& text) {
  Rows rows;
  std::istringstream in(text);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

// The rows from the first one equal to `first`, `count` of them.
Rows from(const Rows& rows, const std::string& first, std::size_t count) {
  auto at = std::find(rows.begin(), rows.end(), first);
  // ASSERT needs a void function, so a missing row is recorded as a failure here and the caller
  // goes on with an empty vector.
  EXPECT_NE(at, rows.end()) << "no row " << first;
  if (at == rows.end()) return {};
  // Clamped to the rows left: asking for 100 where 40 remain gives 40, so the result can be
  // shorter than `count`.
  const auto end = std::min<std::ptrdiff_t>(rows.end() - at, static_cast<std::ptrdiff_t>(count));
  return Rows(at, at + end);
}

// The number stands right-aligned in four columns with a space after it: node 5 opens its row with
// three blanks, node 100 with one.
bool starts_with_node(const std::string& row, int k) {
  char number[16];
  std::snprintf(number, sizeof number, "%4d ", k);
  return row.starts_with(number);
}

int count_rows_starting(const Rows& rows, const std::string& prefix) {
  return static_cast<int>(
      std::count_if(rows.begin(), rows.end(), [&](const auto& r) { return r.starts_with(prefix); }));
}

TEST(Listing, TheWhole3By3Session) {
  // The two y keys answer the listing and the map; the last Enter answers the next size prompt and
  // ends the program.
  const Rows rows = rows_of(run_session("3,3\nyy\n").transcript);
  Rows expected = {"enter number of grid points NX,NY 3,3"};
  expected.insert(expected.end(), kRunsOf3By3.begin(), kRunsOf3By3.end());
  // Node 5 is the only interior node, so the other eight rows are given boundary values. The map
  // draws the same nodes three to a row: 1 as 9, 0 as 0, and the middle value of about .5 as a
  // blank, which gives "9 0".
  expected.insert(expected.end(), {
      "",
      "do you want the solution listed?(Y/N)Y",
      "",
      "node    G-S      SOR      HSV",
      "   1  1.00000  1.00000  1.00000",
      "   2  1.00000  1.00000  1.00000",
      "   3   .00000   .00000   .00000",
      "   4  1.00000  1.00000  1.00000",
      "   5   .50000   .50098   .50000",
      "   6   .00000   .00000   .00000",
      "   7  1.00000  1.00000  1.00000",
      "   8   .00000   .00000   .00000",
      "   9   .00000   .00000   .00000",
      "",
      "do you want a map of the solution?(Y/N)Y",
      "",
      "MINIMUM=  .00      MAXIMUM=  1.0",
      "",
      "990",
      "9 0",
      "900",
      "",
      "enter number of grid points NX,NY",
      "Stop - Program terminated.",
  });
  // With fewer than 100 rows expected, this takes everything up to the transcript's end, so an
  // extra row after the stop fails too.
  EXPECT_EQ(from(rows, expected[0], 100), expected);
}

// 5 by 4 makes 20 nodes, one more than the 19 rows listed before the first question. The keys are
// y for the listing, y for the question and n for the map.
TEST(Listing, OnePageQuestionBeforeRow20AnsweredY) {
  const Rows rows = rows_of(run_session("5,4\nyyn\n").transcript);
  const Rows listing = from(rows, "node    G-S      SOR      HSV", 23);
  ASSERT_EQ(listing.size(), 23u);
  // The heading is row 0, so row k is node k's.
  for (int k = 1; k <= 20; ++k) EXPECT_TRUE(starts_with_node(listing[k], k)) << listing[k];
  EXPECT_EQ(listing[21], "");
  EXPECT_EQ(listing[22], "do you want a map of the solution?(Y/N)N");
  EXPECT_EQ(count_rows_starting(rows, "more?"), 0) << "the question is erased by row 20";
}

// Either case is echoed as N. The question stays in the transcript here, directly followed by the
// map's question, because no further row is written over it.
TEST(Listing, NAtTheFirstPageQuestionEndsTheListing) {
  for (const char* answer : {"N", "n"}) {
    const Rows rows = rows_of(run_session(std::string("10,10\ny") + answer + "n\n").transcript);
    const Rows listing = from(rows, "node    G-S      SOR      HSV", 22);
    ASSERT_EQ(listing.size(), 22u);
    EXPECT_TRUE(starts_with_node(listing[19], 19));
    EXPECT_EQ(listing[20], "more?(Y/N)N");
    EXPECT_EQ(listing[21], "do you want a map of the solution?(Y/N)N");
  }
}

// The carriage return after y is the Enter at the first page question; the n left over must reach
// the map's question.
TEST(Listing, EnterListsTheRestWithoutQuestions) {
  const Rows rows = rows_of(run_session("10,10\ny\rn\n").transcript);
  const Rows listing = from(rows, "node    G-S      SOR      HSV", 103);
  for (int k = 1; k <= 100; ++k) ASSERT_TRUE(starts_with_node(listing[k], k)) << listing[k];
  EXPECT_EQ(listing[101], "");
  EXPECT_EQ(count_rows_starting(rows, "more?"), 0);
}

// The string is built with its length, 11, because the zero byte would otherwise end it. The first
// page has 19 rows and the next 20, so the second question follows node 39.
TEST(Listing, AnyOtherKeyGoesOnAPageAndAsksAgain) {
  // A function key (code 0) at the first question, N at the second.
  const Rows rows = rows_of(run_session(std::string("10,10\ny\0Nn\n", 11)).transcript);
  const Rows listing = from(rows, "node    G-S      SOR      HSV", 42);
  ASSERT_EQ(listing.size(), 42u);
  for (int k = 1; k <= 39; ++k) ASSERT_TRUE(starts_with_node(listing[k], k)) << listing[k];
  EXPECT_EQ(listing[40], "more?(Y/N)N");
}

// Seven keys: one for the listing, five for the questions after rows 19, 39, 59, 79 and 99, and
// one for the map.
TEST(Listing, YAtEveryQuestionListsAllRowsOfA10By10Grid) {
  const Rows rows = rows_of(run_session("10,10\nyyyyyyy\n").transcript);
  const Rows listing = from(rows, "node    G-S      SOR      HSV", 101);
  for (int k = 1; k <= 100; ++k) ASSERT_TRUE(starts_with_node(listing[k], k)) << listing[k];
  EXPECT_EQ(count_rows_starting(rows, "more?"), 0);
  // Fifteen rows: the question, a blank, the extremes, a blank, the ten map rows at 4 to 13, and a
  // closing blank.
  const Rows map = from(rows, "do you want a map of the solution?(Y/N)Y", 15);
  ASSERT_EQ(map.size(), 15u);
  EXPECT_TRUE(map[2].starts_with("MINIMUM="));
  EXPECT_EQ(map[4], "9999999990");  // the first row: 1 but in the last column
  EXPECT_EQ(map[13], "9000000000");
  for (int r = 5; r < 13; ++r) {  // 1 on the first column, 0 on the last
    EXPECT_EQ(map[r].size(), 10u);
    EXPECT_EQ(map[r].front(), '9');
    EXPECT_EQ(map[r].back(), '0');
  }
  EXPECT_EQ(map[14], "");
}

TEST(Listing, AMapAnsweredNoDrawsNothing) {
  const Rows rows = rows_of(run_session("3,3\nnn\n").transcript);
  EXPECT_EQ(from(rows, "do you want the solution listed?(Y/N)N", 5),
            (Rows{"do you want the solution listed?(Y/N)N", "",
                  "do you want a map of the solution?(Y/N)N", "",
                  "enter number of grid points NX,NY"}));
}

}  // namespace

namespace {

// Under AddressSanitizer every node array is an allocation of exactly 6400
// values, so a routine that strays outside entries 1 to 6400 fails here.
TEST(Listing, SmallAndLargeGridsInTurnStayInsideTheirArrays) {
  // The y and n answers take no Enter, so the next grid's size follows them directly. The 80 by 80
  // grid fills all 6400 entries, and its listing and map are declined.
  const Rows rows = rows_of(run_session("3,3\nyn80,80\nnn3,3\nyn\n").transcript);
  std::vector<Rows> listings;
  for (auto at = rows.begin(); at != rows.end(); ++at)
    if (*at == "node    G-S      SOR      HSV") listings.emplace_back(at, at + 10);
  // The declined listing prints no heading, so only the two 3 by 3 grids are found, each as its
  // heading and nine nodes.
  ASSERT_EQ(listings.size(), 2u);
  EXPECT_EQ(listings[0], listings[1]) << "the 3 by 3 after the 80 by 80 lists the same values";
}

}  // namespace
