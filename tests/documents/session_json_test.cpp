// session.json: it names the build, and written a grid at a time it is
// the text of its whole document.
#include "documents/session_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "analysed_grid.h"
#include "analysis/summaries.h"
#include "documents/json_values.h"
#include "edge_session.h"
#include "record/facts.h"
#include "report_session.h"
#include "svg_reading.h"

namespace {

// The interior operator's condition number, as the theory has it: an
// independent formula, (1 + rho_J)/(1 - rho_J).
double kappa(int nx, int ny) {
  const double rho = (std::cos(M_PI / (nx - 1)) + std::cos(M_PI / (ny - 1))) / 2;
  return (1 + rho) / (1 - rho);
}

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

// session.json, written a grid at a time, is its whole document: the
// session's facts indented as the report writes a JSON file, and each grid
// on a line of its own as a grid's own document is written.
TEST(SessionJson, TheSessionWrittenAGridAtATimeIsTheWholeDocument) {
  analysis::Summaries grids;
  for (int number = 1; number <= 3; ++number)
    grids.push_back(analysis::summary_of(assessed_grid({2 + number, 2 + number}, number)));
  const analysis::Summaries none;
  for (const analysis::Summaries* grids_so_far : {&none, &std::as_const(grids)}) {
    const analysis::Summaries& session = *grids_so_far;
    std::string text;
    std::size_t pieces = 0;
    documents::session_json(facts_of_a_test(), session, [&](std::string_view piece) {
      text += piece;
      ++pieces;
    });
    auto whole = nlohmann::ordered_json::parse(text);
    ASSERT_EQ(whole["grids"].size(), session.size());
    // The head as the document without grids ends before its '[]\n}\n'.
    std::string lines;
    for (const auto& grid : whole["grids"]) {
      const std::string line = documents::json_text(grid, documents::Layout::kOneLine);
      lines += (lines.empty() ? "[\n  " : ",\n  ") + line.substr(0, line.size() - 1);
    }
    whole["grids"] = nlohmann::ordered_json::array();
    std::string expected = documents::json_text(whole);
    if (!session.empty()) expected.replace(expected.size() - 5, 5, lines + "\n ]\n}\n");
    EXPECT_EQ(expected, text) << session.size() << " grids";
    EXPECT_GT(pieces, session.size()) << "a piece a grid at the least";
  }
}

// Each exponent against the least-squares slope of log figure on log
// unknowns (or log kappa) over the runs each figure takes with a positive
// figure, worked out here from the session's own numbers: the converged
// runs for the top-level figures, the asymptotic runs of square grids for
// the methods' laws, the asymptotic runs of every grid against kappa.
TEST_F(EdgeSession, TheScalingExponentsOfTheRunsEachFigureTakes) {
  const json session = json::parse(text("session.json"));
  struct Figure {
    const char* group;
    const char* key;
    enum { kConverged, kAsymptoticSquares, kAsymptotic } runs;
    std::function<json(const json& run)> value;
  };
  auto at = [](const char* figure) { return [=](const json& run) { return run[figure]; }; };
  auto true_error = [](const char* figure) {
    return [=](const json& run) {
      return run["to_true_reduction"].is_null() ? json() : run["to_true_reduction"][figure];
    };
  };
  const Figure figures[] = {
      {nullptr, "iterations", Figure::kConverged, at("iterations")},
      {nullptr, "seconds", Figure::kConverged, at("seconds")},
      {nullptr, "max_error", Figure::kConverged, at("max_error")},
      {"true_error", "iterations", Figure::kAsymptoticSquares, true_error("iterations")},
      {"true_error", "seconds", Figure::kAsymptoticSquares, true_error("seconds")},
      {"stopping_test", "iterations", Figure::kAsymptoticSquares,
       [](const json& run) { return run["outcome"] == "converged" ? run["iterations"] : json(); }},
      {"kappa", "iterations", Figure::kAsymptotic, true_error("iterations")},
  };
  int fitted = 0;
  std::set<std::pair<int, double>> gauss_seidel_points;  // unknowns and iterations
  for (const Figure& figure : figures)
    for (const char* solver : {"gauss_seidel", "sor", "hestenes_stiefel"}) {
      double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
      std::set<double> counts;
      for (const json& grid : session["grids"])
        for (const json& run : grid["runs"]) {
          const std::string key = run["solver"] == "Gauss-Seidel" ? "gauss_seidel"
                                  : run["solver"] == "SOR"        ? "sor"
                                                                  : "hestenes_stiefel";
          const bool asymptotic = run["asymptotic"] == true;
          const bool taken = figure.runs == Figure::kConverged ? run["outcome"] == "converged"
                             : figure.runs == Figure::kAsymptotic
                                 ? asymptotic
                                 : asymptotic && grid["nx"] == grid["ny"];
          const json value = figure.value(run);
          if (key != solver || !taken || value.is_null()) continue;
          if (figure.group && std::string(figure.group) == "true_error" &&
              std::string(figure.key) == "iterations" && key == "gauss_seidel")
            gauss_seidel_points.emplace(grid["unknowns"].get<int>(), value.get<double>());
          if (!(value.get<double>() > 0)) continue;
          const double against = figure.runs == Figure::kAsymptotic
                                     ? kappa(grid["nx"], grid["ny"])
                                     : grid["unknowns"].get<double>();
          const double x = std::log10(against), y = std::log10(value.get<double>());
          n += 1, sx += x, sy += y, sxx += x * x, sxy += x * y;
          counts.insert(against);
        }
      const json& exponent = figure.group ? session["scaling"][figure.group][figure.key][solver]
                                          : session["scaling"][figure.key][solver];
      const std::string name = std::string(figure.group ? figure.group : "") + " " + figure.key +
                               " " + solver;
      if (counts.size() < 3) {
        EXPECT_TRUE(exponent.is_null()) << name;
        continue;
      }
      ++fitted;
      EXPECT_NEAR(exponent.get<double>(), (n * sxy - sx * sy) / (n * sxx - sx * sx), 1e-9)
          << name;
    }
  EXPECT_GE(fitted, 9) << "every solver converged on three sizes or more";
  // Gauss-Seidel's points of the true error's fall, its first markers, each
  // drawn once however many runs are at it.
  const std::string scaling = text("scaling.svg");
  const auto markers = svg_reading::markers(scaling, "#d55e00");
  ASSERT_FALSE(markers.empty());
  if (!gauss_seidel_points.empty()) {
    EXPECT_EQ(markers[0].size(), gauss_seidel_points.size());
  }
  const std::vector<svg_reading::Text> words = svg_reading::texts(scaling);
  const bool fit = !session["scaling"]["true_error"]["iterations"]["gauss_seidel"].is_null();
  EXPECT_TRUE(std::ranges::any_of(words, [&](const svg_reading::Text& t) {
    return t.words.starts_with(fit ? "Gauss-Seidel: iterations ~ unknowns^"
                                   : "Gauss-Seidel: too few sizes to fit");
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
