// The grid and session documents.
#include "report/json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace report {
namespace {

nlohmann::ordered_json run_document(const RunRecord& run, bool with_history) {
  nlohmann::ordered_json document = {
      {"solver", solver_name(run.solver)},
      {"outcome", outcome(run.solver, run.ifail)},
      {"ifail", run.ifail},
      {"err0", single(run.err0)},
      {"errn", single(run.errn)},
      {"reduction", single(run.reduction)},
      {"seconds_shown", single(run.seconds_shown)},
      {"seconds", run.seconds},
      {"iterations", run.history.size()},
  };
  if (with_history) {
    nlohmann::ordered_json history = nlohmann::ordered_json::array();
    for (float e : run.history) history.push_back(single(e));
    document["history"] = std::move(history);
  }
  return document;
}

nlohmann::ordered_json grid_facts(const GridRecord& grid, bool with_histories) {
  nlohmann::ordered_json runs = nlohmann::ordered_json::array();
  for (const RunRecord& run : grid.runs) runs.push_back(run_document(run, with_histories));
  return {{"nx", grid.nx}, {"ny", grid.ny}, {"nodes", grid.nx * grid.ny}, {"runs", runs}};
}

}  // namespace

nlohmann::ordered_json single(float value) {
  if (!std::isfinite(value)) return nullptr;
  // The shortest decimal that reads back as this float; through a double it
  // can round otherwise, and then the double's own digits are written.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  *end = '\0';
  const double shortest = std::strtod(text, nullptr);
  return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

nlohmann::ordered_json grid_document(const GridRecord& grid) {
  nlohmann::ordered_json document = grid_facts(grid, true);
  nlohmann::ordered_json solutions = nlohmann::ordered_json::object();
  for (int s = 0; s < 3; ++s) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (int J = 0; J < grid.ny; ++J) {
      nlohmann::ordered_json row = nlohmann::ordered_json::array();
      for (int I = 0; I < grid.nx; ++I) row.push_back(single(grid.solutions[s][J * grid.nx + I]));
      rows.push_back(std::move(row));
    }
    solutions[solver_key(grid.runs[s].solver)] = std::move(rows);
  }
  document["solutions"] = std::move(solutions);
  return document;
}

nlohmann::ordered_json session_document(const SessionFacts& facts, const std::vector<GridRecord>& grids) {
  nlohmann::ordered_json entries = nlohmann::ordered_json::array();
  for (const GridRecord& grid : grids) {
    nlohmann::ordered_json entry = grid_facts(grid, false);
    entry["file"] = grid.stem() + ".json";
    entries.push_back(std::move(entry));
  }
  return {{"version", facts.version},
          {"started", facts.started},
          {"processor", facts.processor},
          {"grids", entries}};
}

}  // namespace report
