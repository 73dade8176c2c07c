// The session's page, in a session at the edges: no broken or limited run
// is ranked; and the files it links.
#include "documents/index_page.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "edge_session.h"
#include "page_reading.h"
#include "svg_reading.h"

namespace {

using nlohmann::json;

// Reads a finished session's files and checks that they agree on how each run ended. The outcomes
// in session.json are the reference: the index page's rows must carry the same outcome and mark a
// best figure only on a converged run, and two convergence pictures must say how their runs
// stopped. The other test builds the page directly from two summaries and a list of files that
// failed.
TEST_F(EdgeSession, NoBrokenOrLimitedRunIsRanked) {
  const json session = json::parse(text("session.json"));
  ASSERT_EQ(session["grids"].size(), 6u);
  const json& broken = session["grids"][3]["runs"][0];
  EXPECT_EQ(broken["outcome"], "break");
  EXPECT_EQ(broken["iterations"], 0);
  EXPECT_EQ(session["grids"][0]["runs"][1]["outcome"], "limit");
  const std::vector<std::vector<Cell>> rows = run_rows(text("index.html"));
  ASSERT_EQ(rows.size(), 18u);
  // Rows go grid by grid, three runs to each: row 7 is run 1 of grid index 2, named "grid 3" in
  // messages.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const json& run = session["grids"][r / 3]["runs"][r % 3];
    const std::string outcome = run["outcome"];
    const std::string where =
        "grid " + std::to_string(r / 3 + 1) + ", " + run["solver"].get<std::string>();
    EXPECT_EQ(rows[r][0].kind, "name outcome " + outcome) << where;
    // Cell 0 holds the solver's name, so the search for a best mark starts at 1.
    for (std::size_t c = 1; c < rows[r].size(); ++c)
      if (rows[r][c].kind == "best") {
        EXPECT_EQ(outcome, "converged") << where;
      }
  }
  const std::string picture = text("004-10x10-convergence.svg");
  EXPECT_TRUE(svg_reading::shows(picture, "Gauss-Seidel ERRN: broken off after 0"));
  EXPECT_TRUE(svg_reading::shows(text("001-3x3-convergence.svg"), "SOR ERRN: limit of 9 reached"));
}

// The session's page links session.json and each grid's page; one that
// could not be written is named, not linked.
TEST(IndexPage, LinksOnlyWhatWasWritten) {
  analysis::GridSummary first, second;
  first.number = 1, first.nx = first.ny = 3;
  second.number = 2, second.nx = second.ny = 4;
  const analysis::Summaries grids{first, second};
  for (const char* missing : {"", "session.json", "002-4x4.html"}) {
    std::string html;
    documents::index_page({}, grids, {missing}, [&](std::string_view piece) { html += piece; });
    for (const std::string file : {"session.json", "001-3x3.html", "002-4x4.html"})
      EXPECT_EQ(html.find("<a href=\"" + file + "\">") != std::string::npos, file != missing)
          << file << ", missing " << missing;
    // The std::string makes this compare the text; two plain character pointers would compare
    // addresses.
    EXPECT_EQ(html.find("session.json (could not be written)") != std::string::npos,
              std::string(missing) == "session.json");
  }
}

}  // namespace
