// The session's document, its grids written one at a time.
#include "documents/session_json.h"

#include <string>

#include "analysis/scaling.h"
#include "documents/contents.h"
#include "documents/grid_figures.h"
#include "documents/json_values.h"

namespace documents {
namespace {

using nlohmann::ordered_json;

// Each figure's power-law exponent per solver over the runs it takes; null
// where they have too few sizes.
ordered_json scaling_document(const analysis::Summaries& grids) {
  ordered_json scaling = ordered_json::object();
  for (const analysis::ScalingFigure& figure : analysis::scaling_figures()) {
    ordered_json exponents = ordered_json::object();
    for (int s = 0; s < 3; ++s) {
      const auto solver = static_cast<solvers::Solver>(s);
      const std::optional<analysis::PowerLaw> law = analysis::power_law(grids, solver, figure);
      exponents[record::solver_key(solver)] = law ? number(law->exponent) : nullptr;
    }
    (figure.group ? scaling[figure.group][figure.key] : scaling[figure.key]) = std::move(exponents);
  }
  const std::optional<analysis::PowerLaw> discretisation = analysis::discretisation_law(grids);
  scaling["discretisation"] = discretisation ? number(discretisation->exponent) : nullptr;
  return scaling;
}

// A grid's entry: its sizes, its runs' figures, its discretisation error
// and its file.
ordered_json grid_entry(const analysis::GridSummary& grid) {
  ordered_json entry = grid_sizes(grid);
  ordered_json runs = ordered_json::array();
  for (const analysis::RunSummary& run : grid.runs) runs.push_back(run_figures(run));
  entry["runs"] = std::move(runs);
  entry["discretisation"] = discretisation_figures(grid.discretisation);
  entry["file"] = report_file(Content::kGridData).name(grid);
  return entry;
}

}  // namespace

void session_json(const record::SessionFacts& facts, const analysis::Summaries& grids,
                  const std::function<void(std::string_view)>& put) {
  ordered_json document = ordered_json::object();
  document["version"] = facts.version;
  document["started"] = facts.started;
  document["processor"] = facts.processor;
  document["compiler"] = facts.compiler;
  document["build_type"] = facts.build_type;
  document["flags"] = facts.flags;
  document["pace_kflops"] = facts.pace ? ordered_json(*facts.pace) : ordered_json(nullptr);
  document["scaling"] = scaling_document(grids);
  document["grids"] = ordered_json::array();
  // The document with no grids ends '"grids": []', the array closed, and
  // '}': the grids go between its brackets, each on a line of its own, on
  // one line as a grid's own document is (a third smaller than indented).
  constexpr std::string_view kEmptyEnd = "[]\n}\n";
  const std::string head = json_text(document);
  put(std::string_view(head).substr(0, head.size() - kEmptyEnd.size()));
  if (grids.empty()) return put(kEmptyEnd);
  const char* between = "[\n  ";
  for (const analysis::GridSummary& grid : grids) {
    const std::string text = json_text(grid_entry(grid), Layout::kOneLine);
    put(between);
    put(std::string_view(text).substr(0, text.size() - 1));  // its line ended below
    between = ",\n  ";
  }
  put("\n ]\n}\n");
}

}  // namespace documents
