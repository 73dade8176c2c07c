// session.json: it names the build, and written a grid at a time it is
// the text of its whole document.
#include "documents/session_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "analysed_grid.h"
#include "analysis/summaries.h"
#include "documents/json_values.h"
#include "edge_session.h"
#include "record/facts.h"
#include "report_session.h"
#include "svg_reading.h"

namespace {

using nlohmann::json;

// session.json says how the program was built: the seconds depend on it.
TEST(SessionJson, TheSessionNamesTheBuild) {
  const record::SessionFacts facts = record::session_facts(VARNO_VERSION);
  std::string text;
  documents::session_json(facts, {}, [&](std::string_view piece) { text += piece; });
  const json session = json::parse(text);
  EXPECT_EQ(session["compiler"], facts.compiler);
  EXPECT_EQ(session["build_type"], facts.build_type);
  EXPECT_EQ(session["flags"], facts.flags);
}

// session.json says whether the session's runs were paced, and at what pace.
TEST(SessionJson, TheSessionNamesItsPace) {
  for (const std::optional<int> pace : {std::optional<int>(), std::optional<int>(50)}) {
    record::SessionFacts facts = facts_of_a_test();
    facts.pace = pace;
    std::string text;
    documents::session_json(facts, {}, [&](std::string_view piece) { text += piece; });
    const json session = json::parse(text);
    ASSERT_TRUE(session.contains("pace_kflops"));
    if (pace) EXPECT_EQ(session["pace_kflops"], 50);
    else EXPECT_TRUE(session["pace_kflops"].is_null());
  }
}

// session.json, written a grid at a time, is the text of its whole document
// as the report writes every JSON file: the same layout, key for key.
TEST(SessionJson, TheSessionWrittenAGridAtATimeIsTheWholeDocument) {
  analysis::Summaries grids;
  for (int number = 1; number <= 3; ++number)
    grids.push_back(analysis::summary_of(assessed_grid({2 + number, 2 + number}, number)));
  for (const analysis::Summaries& session : {analysis::Summaries{}, grids}) {
    std::string text;
    std::size_t pieces = 0;
    documents::session_json(facts_of_a_test(), session, [&](std::string_view piece) {
      text += piece;
      ++pieces;
    });
    const auto whole = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(documents::json_text(whole), text) << session.size() << " grids";
    EXPECT_EQ(whole["grids"].size(), session.size());
    EXPECT_GT(pieces, session.size()) << "a piece a grid at the least";
  }
}

// Each exponent against the least-squares slope of log figure on log
// unknowns over the converged runs with a positive figure, worked out here
// from the session's own numbers.
TEST_F(EdgeSession, TheScalingExponentsOfTheConvergedRuns) {
  const json session = json::parse(text("session.json"));
  int fitted = 0;
  for (const char* figure : {"iterations", "seconds", "max_error"})
    for (const char* solver : {"gauss_seidel", "sor", "hestenes_stiefel"}) {
      double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
      std::set<int> counts;
      for (const json& grid : session["grids"])
        for (const json& run : grid["runs"]) {
          const std::string key = run["solver"] == "Gauss-Seidel" ? "gauss_seidel"
                                  : run["solver"] == "SOR"        ? "sor"
                                                                  : "hestenes_stiefel";
          if (key != solver || run["outcome"] != "converged" || run[figure].is_null()) continue;
          const double value = run[figure];
          if (!(value > 0)) continue;
          const double x = std::log10(grid["unknowns"].get<double>()), y = std::log10(value);
          n += 1, sx += x, sy += y, sxx += x * x, sxy += x * y;
          counts.insert(grid["unknowns"].get<int>());
        }
      const json& exponent = session["scaling"][figure][solver];
      if (counts.size() < 3) {
        EXPECT_TRUE(exponent.is_null()) << figure << " " << solver;
        continue;
      }
      ++fitted;
      EXPECT_NEAR(exponent.get<double>(), (n * sxy - sx * sy) / (n * sxx - sx * sx), 1e-9)
          << figure << " " << solver;
    }
  EXPECT_EQ(fitted, 9) << "every solver converged on three sizes or more";
  // Gauss-Seidel's points of iterations, its first markers: its five
  // converged runs, not the one broken off.
  const std::string scaling = text("scaling.svg");
  std::vector<std::size_t> markers = svg_reading::elements(scaling, "path");
  std::erase_if(markers, [&](std::size_t at) {
    return svg_reading::attribute(scaling, at, "fill") != "#d55e00";
  });
  ASSERT_FALSE(markers.empty());
  const std::string points = svg_reading::attribute(scaling, markers[0], "d");
  EXPECT_EQ(std::count(points.begin(), points.end(), 'z'), 5);
  const std::vector<svg_reading::Text> words = svg_reading::texts(scaling);
  EXPECT_TRUE(std::ranges::any_of(words, [](const svg_reading::Text& t) {
    return t.words.starts_with("Gauss-Seidel: iterations ~ unknowns^");
  }));
}

// The exponent of x*'s interior discretisation error against h over the
// session's square grids, against the slope worked out here from the
// grids' own entries.
TEST_F(ReportTest, TheDiscretisationErrorAgainstTheSpacing) {
  run_session("5,5\nnn9,9\nnn17,17\nnn33,33\nnn20,5\nnn\n");
  report->finish();  // the session's files brought up to date
  const json session = read("session.json");
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const json& grid : session["grids"]) {
    ASSERT_TRUE(grid["discretisation"]["interior_max"].is_number());
    if (grid["nx"] != grid["ny"]) continue;
    const double x = std::log10(1.0 / (grid["nx"].get<double>() - 1));
    const double y = std::log10(grid["discretisation"]["interior_max"].get<double>());
    n += 1, sx += x, sy += y, sxx += x * x, sxy += x * y;
  }
  ASSERT_TRUE(session["scaling"]["discretisation"].is_number());
  const double exponent = session["scaling"]["discretisation"];
  EXPECT_NEAR(exponent, (n * sxy - sx * sy) / (n * sxx - sx * sx), 1e-9);
  EXPECT_NEAR(exponent, 2, 0.3) << "the interior error falls as h^2";
}

}  // namespace
