// The grid and session documents.
#include "report/json.h"

#include <charconv>
#include <cmath>

#include "report/analysis_json.h"
#include "report/contents.h"
#include "report/scaling.h"
#include "solvers/band.h"

namespace report {
namespace {

// NY rows of NX values, grid row 1 first.
template <typename Value, typename Convert>
nlohmann::ordered_json rows_of(const std::vector<Value>& values, int nx, int ny, Convert convert) {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (int J = 0; J < ny; ++J) {
    nlohmann::ordered_json row = nlohmann::ordered_json::array();
    for (int I = 0; I < nx; ++I) row.push_back(convert(values[J * nx + I]));
    rows.push_back(std::move(row));
  }
  return rows;
}

// The objects are built key by key, in the order the file lists them.
nlohmann::ordered_json run_document(const RunRecord& run, bool with_history) {
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  document["solver"] = solver_name(run.solver);
  document["outcome"] = outcome(run.solver, run.ifail);
  document["ifail"] = run.ifail;
  document["err0"] = single(run.err0);
  document["errn"] = single(run.errn);
  document["reduction"] = single(run.reduction);
  document["seconds_shown"] = single(run.seconds_shown);
  document["seconds"] = run.seconds;
  document["iterations"] = run.iterations;
  document["max_error"] = number(run.max_error);
  document["rms_error"] = number(run.rms_error);
  document["residual"] = number(run.residual);
  if (with_history) {
    nlohmann::ordered_json history = nlohmann::ordered_json::array();
    for (float e : run.history) history.push_back(single(e));
    document["history"] = std::move(history);
  }
  return document;
}

// The boundary as the driver builds it: columns 1 and NX whole, rows 1 and
// NY between them.
struct Side {
  const char* nodes;
  int value;
};
constexpr Side kBoundary[] = {{"column 1 (I = 1)", 1},
                              {"row 1 (J = 1) between the columns", 1},
                              {"column NX (I = NX)", 0},
                              {"row NY (J = NY) between the columns", 0}};

// What every run of the grid was given and how it was stopped.
nlohmann::ordered_json settings_document(const GridSummary& grid) {
  nlohmann::ordered_json settings = nlohmann::ordered_json::object();
  settings["omega"] = single(solvers::kOmega);
  settings["stopping_factor"] = single(solvers::kConvergence);
  settings["stop"] = "ERRN < stopping_factor * ERR0, ERR0 being the first iteration's ERRN";
  settings["iteration_limit"] = grid.nodes();  // each solver allows NXY iterations
  settings["start"] = "x(k) = B(k)/AP(k): the boundary values, and zero inside";
  nlohmann::ordered_json boundary = nlohmann::ordered_json::array();
  for (const Side& side : kBoundary)
    boundary.push_back({{"nodes", side.nodes}, {"value", side.value}});
  settings["boundary"] = std::move(boundary);
  nlohmann::ordered_json measures = nlohmann::ordered_json::object();
  for (const RunRecord& run : grid.runs)
    measures[solver_key(run.solver)] = error_measure(run.solver);
  settings["error_measures"] = std::move(measures);
  return settings;
}

nlohmann::ordered_json grid_facts(const GridSummary& grid, bool with_details) {
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  document["nx"] = grid.nx;
  document["ny"] = grid.ny;
  document["nodes"] = grid.nodes();
  document["unknowns"] = grid.unknowns();
  if (with_details) document["settings"] = settings_document(grid);
  nlohmann::ordered_json runs = nlohmann::ordered_json::array();
  for (const RunRecord& run : grid.runs) runs.push_back(run_document(run, with_details));
  document["runs"] = std::move(runs);
  return document;
}

// Each figure's power-law exponent per solver over the session's converged
// runs; null where too few sizes converged.
nlohmann::ordered_json scaling_document(const Summaries& grids) {
  nlohmann::ordered_json scaling = nlohmann::ordered_json::object();
  for (const ScalingFigure& figure : scaling_figures()) {
    nlohmann::ordered_json exponents = nlohmann::ordered_json::object();
    for (int s = 0; s < 3; ++s) {
      const auto solver = static_cast<solvers::Solver>(s);
      const std::optional<PowerLaw> law = power_law(converged_points(grids, solver, figure));
      exponents[solver_key(solver)] = law ? number(law->exponent) : nullptr;
    }
    scaling[figure.key] = std::move(exponents);
  }
  return scaling;
}

}  // namespace

nlohmann::ordered_json number(std::optional<double> value) {
  if (!value || !std::isfinite(*value)) return nullptr;
  return *value;
}

std::string valid_utf8(const std::string& text) {
  // The JSON library's writer does the replacing; its string read back is
  // the text made valid.
  const std::string quoted =
      nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return nlohmann::json::parse(quoted).get<std::string>();
}

std::string json_text(const nlohmann::ordered_json& document) {
  return document.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

nlohmann::ordered_json single(float value) {
  if (!std::isfinite(value)) return nullptr;
  // The shortest decimal that reads back as this float; through a double it
  // can round otherwise, and then the double's own digits are written.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double shortest = 0;
  std::from_chars(text, end, shortest);
  return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

nlohmann::ordered_json grid_document(const GridRecord& grid) {
  nlohmann::ordered_json document = grid_facts(grid, true);
  nlohmann::ordered_json solutions = nlohmann::ordered_json::object();
  for (int s = 0; s < 3; ++s)
    solutions[solver_key(grid.runs[s].solver)] =
        rows_of(grid.solutions[s], grid.nx, grid.ny, single);
  document["solutions"] = std::move(solutions);
  document["exact"] = grid.exact.empty()
                          ? nlohmann::ordered_json(nullptr)
                          : rows_of(grid.exact, grid.nx, grid.ny,
                                    [](double v) { return number(v); });
  document["exact_seconds"] = grid.exact_seconds;
  add_analysis(document, grid);
  return document;
}

void session_json(const SessionFacts& facts, const Summaries& grids,
                  const std::function<void(std::string_view)>& put) {
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  document["version"] = facts.version;
  document["started"] = facts.started;
  document["processor"] = facts.processor;
  document["compiler"] = facts.compiler;
  document["build_type"] = facts.build_type;
  document["flags"] = facts.flags;
  document["scaling"] = scaling_document(grids);
  document["grids"] = nlohmann::ordered_json::array();
  // The document with no grids ends '"grids": []', the array closed, and
  // '}': the grids go between its brackets, each entry indented two levels
  // deeper than on its own, as the whole document would have it.
  constexpr std::string_view kEmptyEnd = "[]\n}\n";
  const std::string head = json_text(document);
  put(std::string_view(head).substr(0, head.size() - kEmptyEnd.size()));
  if (grids.empty()) return put(kEmptyEnd);
  const char* between = "[\n";
  for (const GridSummary& grid : grids) {
    nlohmann::ordered_json entry = grid_facts(grid, false);
    entry["file"] = report_file(Content::kGridData).name(grid);
    std::string text = "  ";
    for (char c : entry.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)) {
      text += c;
      if (c == '\n') text += "  ";
    }
    put(between);
    put(text);
    between = ",\n";
  }
  put("\n ]\n}\n");
}

}  // namespace report
