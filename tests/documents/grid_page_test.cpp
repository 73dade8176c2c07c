// A grid's page: the best figures marked among converged runs only, ties
// alike; each outcome in a cell of its own class; the time in
// milliseconds; a missing picture named. And in a session at the edges,
// each grid's table of theory beside measurement against its JSON, and its
// ranking at equal accuracy against one worked out here from to_reach.
#include "documents/grid_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "edge_session.h"
#include "page_reading.h"

namespace {

using nlohmann::json;

// The columns of the table after the outcome.
enum Column { kIterations, kReduction, kMilliseconds, kCpu, kMaxError };

struct Figures {
  int ifail;
  std::size_t iterations;
  double seconds;
  double max_error;
};

analysis::AnalysedGrid grid_of(const Figures (&runs)[3]) {
  analysis::AnalysedGrid grid;
  grid.record.number = 1, grid.record.nx = grid.record.ny = 10;
  for (int s = 0; s < 3; ++s) {
    record::RunRecord& run = grid.record.runs[s];
    run.solver = static_cast<solvers::Solver>(s);
    run.ifail = runs[s].ifail;
    run.iterations = runs[s].iterations;
    run.seconds = runs[s].seconds;
    run.reduction = 4.9e-4f;
    grid.analysis.runs[s].max_error = runs[s].max_error;
  }
  return grid;
}

TEST(Pages, TheBestAmongConvergedRunsTiesAlike) {
  struct Case {
    const char* name;
    Figures runs[3];
    // Per solver, the columns marked best: a letter each, i iterations,
    // t time, e max error.
    const char* marked[3];
  };
  const Case cases[] = {
      {"all converged",
       {{0, 48, 7e-5, 2e-3}, {0, 14, 2e-5, 1e-4}, {0, 15, 1e-5, 3e-4}},
       {"", "ie", "t"}},
      {"broken off at once: fewest iterations, least time, ranked not",
       {{2, 0, 1e-7, 0.5}, {0, 14, 2e-5, 1e-4}, {0, 15, 1e-5, 3e-4}},
       {"", "ie", "t"}},
      {"a limit and a break leave one run: nothing to rank",
       {{3, 9, 1e-7, 0}, {2, 3, 1e-7, 0}, {0, 2, 1e-5, 0}},
       {"", "", ""}},
      {"all broken off", {{2, 0, 1e-7, 0.5}, {2, 0, 1e-7, 0.5}, {4, 0, 1e-7, 0.5}}, {"", "", ""}},
      {"equal shown values marked alike: 2 iterations, 0.0123 ms, an exact answer",
       {{0, 2, 1.2341e-5, 0}, {3, 1, 1e-8, 0}, {0, 2, 1.2349e-5, 0}},
       {"ite", "", "ite"}},
  };
  for (const Case& c : cases) {
    const analysis::AnalysedGrid grid = grid_of(c.runs);
    const std::vector<std::vector<Cell>> rows = run_rows(documents::grid_page({}, grid, {}));
    ASSERT_EQ(rows.size(), 3u) << c.name;
    for (int s = 0; s < 3; ++s) {
      const std::vector<Cell>& row = rows[s];
      ASSERT_EQ(row.size(), 6u) << c.name;
      const std::string outcome = record::outcome(grid.record.runs[s].solver, c.runs[s].ifail);
      std::string kind = outcome;
      std::replace(kind.begin(), kind.end(), ' ', '-');
      EXPECT_EQ(row[0].kind, "name outcome " + kind) << c.name;
      EXPECT_EQ(row[0].text, outcome) << c.name;
      std::string marked;
      for (const auto& [column, letter] :
           {std::pair{kIterations, 'i'}, {kMilliseconds, 't'}, {kMaxError, 'e'}})
        if (row[1 + column].kind == "best") marked += letter;
      EXPECT_EQ(marked, c.marked[s]) << c.name << ", solver " << s;
      EXPECT_EQ(row[1 + kReduction].kind, "") << c.name << ": the reduction is never ranked";
      EXPECT_EQ(row[1 + kCpu].kind, "") << c.name;
    }
  }
}

TEST(Pages, TheTimeInMillisecondsToThreeDigits) {
  const std::pair<double, const char*> cases[] = {
      {0.0317, "31.7"},    {0.00001234, "0.0123"}, {1.2345, "1230"}, {0.09996, "100"},
      {0.0009996, "1.00"}, {0.000123456, "0.123"}, {0, "0"},         {2.0, "2000"},
  };
  for (const auto& [seconds, shown] : cases) {
    const Figures run{0, 1, seconds, 0};
    const std::vector<std::vector<Cell>> rows =
        run_rows(documents::grid_page({}, grid_of({run, run, run}), {}));
    EXPECT_EQ(rows.at(0).at(1 + kMilliseconds).text, shown) << seconds;
  }
}

// A picture that could not be written is named on its page, not shown.
TEST(Pages, AMissingPictureIsNamedNotLinked) {
  const Figures run{0, 1, 1e-5, 0};
  analysis::AnalysedGrid grid = grid_of({run, run, run});
  grid.analysis.exact.assign(100, 0.0);
  const std::string html = documents::grid_page({}, grid, {"001-10x10-map.svg"});
  EXPECT_EQ(html.find("src=\"001-10x10-map.svg\""), std::string::npos);
  EXPECT_EQ(html.find("href=\"001-10x10-map.svg\""), std::string::npos);
  EXPECT_NE(html.find("001-10x10-map.svg could not be written"), std::string::npos);
  for (const char* shown : {"001-10x10-convergence.svg", "001-10x10-error.svg"})
    EXPECT_NE(html.find(std::string("<a href=\"") + shown + "\"><img src=\"" + shown + "\""),
              std::string::npos)
        << shown;
}

// Per run: its factors to five decimals, its predicted iterations, the
// iterations it took with its outcome unless it converged, its true error
// at the stop; SOR at the optimal factor from the sweep's last run. Then
// the best factor of the sweep (its converged run of fewest iterations,
// the first of them), kappa and the Ritz values, to five digits.
TEST_F(EdgeSession, TheTheoryBesideTheMeasurementOfEachGrid) {
  const json session = json::parse(text("session.json"));
  for (std::size_t g = 0; g < session["grids"].size(); ++g) {
    const std::string stem = grid_stem(g + 1, session["grids"][g]);
    const json grid = json::parse(text(stem + ".json"));
    const std::string page = text(stem + ".html");
    const json& theory = grid["theory"];
    const json& predicted = theory["predicted_iterations"];
    const json& sweep = grid["omega_sweep"];
    ASSERT_EQ(sweep.size(), 21u) << stem;
    const json& optimal = sweep.back();
    const std::vector<std::vector<std::string>> rows = table_rows(page, "theory");
    ASSERT_EQ(rows.size(), 4u) << stem;
    auto taken = [](const json& run) {
      const std::string count = std::to_string(run["iterations"].get<int>());
      return run["outcome"] == "converged" ? count
                                           : count + " (" + run["outcome"].get<std::string>() + ")";
    };
    const json& runs = grid["runs"];
    const std::vector<std::string> expected[] = {
        {"Gauss-Seidel", printed(runs[0]["predicted_factor"], "%.5f"),
         printed(runs[0]["observed_factor"], "%.5f"), predicted["gauss_seidel"].dump(),
         taken(runs[0]), printed(runs[0]["max_error"], "%.2e")},
        {"SOR, omega 1.5", printed(runs[1]["predicted_factor"], "%.5f"),
         printed(runs[1]["observed_factor"], "%.5f"), predicted["sor"].dump(), taken(runs[1]),
         printed(runs[1]["max_error"], "%.2e")},
        {"SOR, the optimal omega " + printed(theory["omega_optimal"], "%.5g") + ", in the sweep",
         printed(theory["rho_sor_optimal"], "%.5f"), "&ndash;", predicted["sor_optimal"].dump(),
         taken(optimal), printed(optimal["max_error"], "%.2e")},
        {"Hestenes-Stiefel", printed(runs[2]["predicted_factor"], "%.5f"),
         printed(runs[2]["observed_factor"], "%.5f"), predicted["hestenes_stiefel"].dump(),
         taken(runs[2]), printed(runs[2]["max_error"], "%.2e")},
    };
    for (std::size_t r = 0; r < rows.size(); ++r)
      EXPECT_EQ(rows[r], expected[r]) << stem << " row " << r;

    const json* best = nullptr;
    for (const json& run : sweep)
      if (run["outcome"] == "converged" &&
          (best == nullptr || run["iterations"].get<int>() < (*best)["iterations"].get<int>()))
        best = &run;
    ASSERT_NE(best, nullptr) << stem;
    const json& cg = runs[2];
    const std::vector<std::vector<std::string>> spectrum = table_rows(page, "spectrum");
    ASSERT_EQ(spectrum.size(), 5u) << stem;
    const std::pair<std::string, std::string> figures[] = {
        {printed(theory["omega_optimal"], "%.5g"), printed((*best)["omega"], "%.5g")},
        {predicted["sor_optimal"].dump(), (*best)["iterations"].dump()},
        {printed(theory["kappa"], "%.5g"), printed(cg["kappa_estimate"], "%.5g")},
        {printed(theory["lambda_min"], "%.5g"), printed(cg["ritz_min"].back(), "%.5g")},
        {printed(theory["lambda_max"], "%.5g"), printed(cg["ritz_max"].back(), "%.5g")},
    };
    for (std::size_t r = 0; r < spectrum.size(); ++r) {
      ASSERT_GE(spectrum[r].size(), 3u) << stem << " row " << r;
      EXPECT_EQ(spectrum[r][1], figures[r].first) << stem << " row " << r;
      EXPECT_EQ(spectrum[r][2], figures[r].second) << stem << " row " << r;
    }
  }
}

// The converged runs ranked by their seconds to the finest level of
// to_reach that all of them reached, ties in the solvers' order; no
// ranking where they reached no level in common.
TEST_F(EdgeSession, TheRankingAtEqualAccuracy) {
  const json session = json::parse(text("session.json"));
  const char* const levels[] = {"1e-1", "1e-2", "1e-3", "1e-4"};
  std::set<std::string> ranked_at;
  std::size_t ranked_pairs = 0;
  for (std::size_t g = 0; g < session["grids"].size(); ++g) {
    const std::string stem = grid_stem(g + 1, session["grids"][g]);
    const json grid = json::parse(text(stem + ".json"));
    const std::string page = text(stem + ".html");
    std::vector<const json*> converged;
    for (const json& run : grid["runs"])
      if (run["outcome"] == "converged") converged.push_back(&run);
    const char* finest = nullptr;
    for (const char* level : levels)
      if (!converged.empty() && std::ranges::all_of(converged, [&](const json* run) {
            return !(*run)["to_reach"][level].is_null();
          }))
        finest = level;
    if (finest == nullptr) {
      EXPECT_NE(page.find("Not ranked: "), std::string::npos) << stem;
      EXPECT_EQ(page.find("<ol class=\"ranking\">"), std::string::npos) << stem;
      continue;
    }
    ranked_at.insert(finest);
    std::ranges::stable_sort(converged, {}, [&](const json* run) {
      return (*run)["to_reach"][finest]["seconds"].get<double>();
    });
    EXPECT_NE(page.find(std::string("Ranked by their time to ") + finest + ", "), std::string::npos)
        << stem;
    const std::size_t list = page.find("<ol class=\"ranking\">");
    ASSERT_NE(list, std::string::npos) << stem;
    std::size_t at = list;
    for (const json* run : converged) {
      at = page.find("<li>", at);
      ASSERT_LT(at, page.find("</ol>", list)) << stem;
      const std::string item = page.substr(at + 4, page.find("</li>", at) - at - 4);
      const json& reach = (*run)["to_reach"][finest];
      const std::string name = (*run)["solver"];
      const std::size_t count = reach["iterations"];
      EXPECT_TRUE(item.starts_with(name + ": ")) << stem << ": " << item;
      EXPECT_TRUE(item.ends_with(" ms, " + std::to_string(count) +
                                 (count == 1 ? " iteration" : " iterations")))
          << stem << ": " << item;
      const double milliseconds = std::stod(item.substr(name.size() + 2));
      EXPECT_NEAR(milliseconds, reach["seconds"].get<double>() * 1000,
                  reach["seconds"].get<double>() * 1000 * 5e-3)
          << stem << ": " << item;
      ++at;
    }
    ranked_pairs += converged.size() >= 2;
  }
  EXPECT_GE(ranked_at.size(), 2u) << "rankings at more than one level";
  EXPECT_GE(ranked_pairs, 3u);
}

}  // namespace
