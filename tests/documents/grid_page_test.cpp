// A grid's page: the best figures marked among converged runs only, ties
// alike; each outcome in a cell of its own class; the time in
// milliseconds; a missing picture named; the grid's data linked. And in a session at the edges,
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
enum Column { kIterations, kReduction, kMilliseconds, kCpu, kMaxError, kEstimated };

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
    // Timed again alone, within 1 % either way.
    if (runs[s].iterations > 0)
      grid.analysis.runs[s].timing = {runs[s].seconds, runs[s].seconds * 0.99,
                                      runs[s].seconds * 1.01, 5};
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
      {"times whose spreads overlap tie, though their medians differ",
       {{0, 48, 2.02e-5, 2e-3}, {0, 14, 2e-5, 1e-4}, {0, 15, 2.1e-5, 3e-4}},
       {"t", "ite", ""}},
  };
  for (const Case& c : cases) {
    const analysis::AnalysedGrid grid = grid_of(c.runs);
    const std::vector<std::vector<Cell>> rows = run_rows(documents::grid_page({}, grid, {}));
    ASSERT_EQ(rows.size(), 3u) << c.name;
    for (int s = 0; s < 3; ++s) {
      const std::vector<Cell>& row = rows[s];
      ASSERT_EQ(row.size(), 7u) << c.name;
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
      EXPECT_EQ(row[1 + kEstimated].kind, "") << c.name;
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
    const std::string spread = std::string(shown) == "0" ? " (0 to 0)" : " (";
    EXPECT_TRUE(rows.at(0).at(1 + kMilliseconds).text.starts_with(std::string(shown) + spread))
        << seconds << ": " << rows.at(0).at(1 + kMilliseconds).text;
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

// The page links the grid's data, its JSON and CSV; one that could not be
// written is named instead.
TEST(Pages, TheGridsDataLinkedOrNamedMissing) {
  const Figures run{0, 1, 1e-5, 0};
  const analysis::AnalysedGrid grid = grid_of({run, run, run});
  for (const char* missing : {"", "001-10x10.json", "001-10x10-history.csv"}) {
    const std::string html = documents::grid_page({}, grid, {missing});
    for (const std::string data : {"001-10x10.json", "001-10x10-history.csv"}) {
      const std::string link = "<a href=\"" + data + "\">" + data + "</a>";
      EXPECT_EQ(html.find(link) != std::string::npos, data != missing)
          << data << ", missing " << missing;
      EXPECT_EQ(html.find(data + " (could not be written)") != std::string::npos, data == missing)
          << data << ", missing " << missing;
    }
  }
}

// Per run: its factors to five decimals, its predicted iterations (the
// conjugate gradient's a bound), those it took for the true error's fall,
// those the stopping test took with its outcome unless it converged (the
// conjugate gradient's named steps plus one), its true error at the stop
// and Gauss-Seidel's and SOR's estimate of it; SOR at the optimal factor
// from its run apart from the sweep, its prediction a bracket. Then the
// sweep's best factors as ranges, kappa and the Ritz values, to five digits.
TEST_F(EdgeSession, TheTheoryBesideTheMeasurementOfEachGrid) {
  const json session = json::parse(text("session.json"));
  for (std::size_t g = 0; g < session["grids"].size(); ++g) {
    const std::string stem = grid_stem(g + 1, session["grids"][g]);
    const json grid = json::parse(text(stem + ".json"));
    const std::string page = text(stem + ".html");
    const json& theory = grid["theory"];
    const json& predicted = theory["predicted_iterations"];
    const json& optimal = grid["omega_optimal_run"];
    const std::vector<std::vector<std::string>> rows = table_rows(page, "theory");
    ASSERT_EQ(rows.size(), 4u) << stem;
    auto count = [](const json& reach) { return reach.is_null() ? "&ndash;" : reach["iterations"].dump(); };
    auto taken = [](const json& run, bool steps) {
      std::string count = std::to_string(run["iterations"].get<int>());
      const int n = run["iterations"];
      if (steps && n > 0)
        count += " (" + std::to_string(n - 1) + (n - 1 == 1 ? " step" : " steps") + " plus one)";
      return run["outcome"] == "converged" ? count
                                           : count + " (" + run["outcome"].get<std::string>() + ")";
    };
    auto named = [](const json& run, const std::string& name) {
      return run["asymptotic"] == false ? name + " (pre-asymptotic)" : name;
    };
    const json& runs = grid["runs"];
    const std::vector<std::string> expected[] = {
        {named(runs[0], "Gauss-Seidel"), printed(runs[0]["predicted_factor"], "%.5f"),
         printed(runs[0]["observed_factor"], "%.5f"), predicted["gauss_seidel"].dump(),
         count(runs[0]["to_true_reduction"]), taken(runs[0], false),
         printed(runs[0]["max_error"], "%.2e"), printed(runs[0]["estimated_error"], "%.2e")},
        {named(runs[1], "SOR, omega 1.5"), printed(runs[1]["predicted_factor"], "%.5f"),
         printed(runs[1]["observed_factor"], "%.5f"), predicted["sor"].dump(),
         count(runs[1]["to_true_reduction"]), taken(runs[1], false),
         printed(runs[1]["max_error"], "%.2e"), printed(runs[1]["estimated_error"], "%.2e")},
        {"SOR, the optimal omega " + printed(theory["omega_optimal"], "%.5g"),
         printed(theory["rho_sor_optimal"], "%.5f"), printed(optimal["observed_factor"], "%.5f"),
         predicted["sor_optimal"].dump() + " to " + predicted["sor_optimal_jordan"].dump(),
         count(optimal["to_true_reduction"]), optimal["iterations"].dump(),
         printed(optimal["max_error"], "%.2e"), "&ndash;"},
        {named(runs[2], "Hestenes-Stiefel"), printed(runs[2]["predicted_factor"], "%.5f"),
         printed(runs[2]["observed_factor"], "%.5f"),
         "at most " + predicted["hestenes_stiefel"].dump() + " (a bound)",
         count(runs[2]["to_true_reduction"]), taken(runs[2], true),
         printed(runs[2]["max_error"], "%.2e"), "&ndash;"},
    };
    for (std::size_t r = 0; r < rows.size(); ++r)
      EXPECT_EQ(rows[r], expected[r]) << stem << " row " << r;

    auto range = [](const json& best) {
      if (best.is_null()) return std::string("&ndash;");
      const std::string low = printed(best["omega_low"], "%.2f"), high = printed(best["omega_high"], "%.2f");
      return low == high ? low : low + " to " + high + " (tied)";
    };
    const json& cg = runs[2];
    const std::vector<std::vector<std::string>> spectrum = table_rows(page, "spectrum");
    ASSERT_EQ(spectrum.size(), 7u) << stem;
    const json& best = grid["omega_best_measured"];
    const std::pair<std::string, std::string> figures[] = {
        {printed(theory["omega_optimal"], "%.5g"), range(best)},
        {predicted["sor_optimal"].dump(), best.is_null() ? "&ndash;" : best["iterations"].dump()},
        {"&ndash;", range(grid["omega_best_stopping_test"])},
        {printed(theory["kappa"], "%.5g"), printed(cg["kappa_estimate"], "%.5g")},
        {printed(theory["lambda_min"], "%.5g"), printed(cg["ritz_min"].back(), "%.5g")},
        {printed(theory["lambda_max"], "%.5g"), printed(cg["ritz_max"].back(), "%.5g")},
        {"&ndash;", cg["energy_bound_holds"].is_null()       ? "&ndash;"
                    : cg["energy_bound_holds"].get<bool>() ? "held"
                                                           : "broken"},
    };
    for (std::size_t r = 0; r < spectrum.size(); ++r) {
      ASSERT_GE(spectrum[r].size(), 3u) << stem << " row " << r;
      EXPECT_EQ(spectrum[r][1], figures[r].first) << stem << " row " << r;
      EXPECT_EQ(spectrum[r][2], figures[r].second) << stem << " row " << r;
    }
  }
}

// At each level the runs that reached it, ranked by their seconds to it,
// in the solvers' order where equal; a level fewer than two runs reached
// is not ranked.
TEST_F(EdgeSession, TheRankingAtEqualAccuracy) {
  const json session = json::parse(text("session.json"));
  const char* const levels[] = {"1e-1", "1e-2", "1e-3", "1e-4"};
  std::size_t ranked_levels = 0;
  for (std::size_t g = 0; g < session["grids"].size(); ++g) {
    const std::string stem = grid_stem(g + 1, session["grids"][g]);
    const json grid = json::parse(text(stem + ".json"));
    const std::string page = text(stem + ".html");
    for (const char* level : levels) {
      std::vector<const json*> reached;
      for (const json& run : grid["runs"])
        if (!run["to_reach"].is_null() && !run["to_reach"][level].is_null()) reached.push_back(&run);
      const std::size_t item = page.find(std::string("<li>") + level + ": ");
      if (reached.size() < 2) {
        EXPECT_EQ(item, std::string::npos) << stem << " " << level;
        continue;
      }
      ++ranked_levels;
      std::ranges::stable_sort(reached, {}, [&](const json* run) {
        return (*run)["to_reach"][level]["seconds"].get<double>();
      });
      ASSERT_NE(item, std::string::npos) << stem << " " << level;
      const std::string line = page.substr(item, page.find('\n', item) - item);
      std::size_t at = 0;
      for (const json* run : reached) {
        const json& reach = (*run)["to_reach"][level];
        const std::size_t count = reach["iterations"];
        const std::string words = (*run)["solver"].get<std::string>() + " ";
        at = line.find(words, at);
        ASSERT_NE(at, std::string::npos) << stem << ": " << line;
        const double milliseconds = std::stod(line.substr(at + words.size()));
        EXPECT_NEAR(milliseconds, reach["seconds"].get<double>() * 1000,
                    reach["seconds"].get<double>() * 1000 * 5e-3)
            << stem << ": " << line;
        const std::string unit = (*run)["solver"] == "Hestenes-Stiefel" ? " step" : " iteration";
        const std::string iterations =
            "(" + std::to_string(count) + unit + (count == 1 ? ")" : "s)");
        EXPECT_NE(line.find(iterations, at), std::string::npos) << stem << ": " << line;
        at += words.size();
      }
    }
  }
  EXPECT_GE(ranked_levels, 8u);
}

}  // namespace
