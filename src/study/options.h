// The study's command line, read into what to run: which grids, which
// methods, the time budget of a run, the kind of scaling study and where
// the report goes. Reading it needs no process but this one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "study/grid.h"
#include "study/methods.h"

namespace study {

enum class Scaling {
  sizes,   // the grids as given, on the processes of the run
  strong,  // one grid, the same on every number of processes
  weak,    // a grid of a fixed number of unknowns per process
};

struct Options {
  std::vector<Grid> grids;  // empty for a weak scaling study: its grid follows the processes
  std::vector<Method> methods;
  double budget_seconds = 60;
  Scaling scaling = Scaling::sizes;
  std::int64_t per_process_side = 640;  // weak scaling: side^2 unknowns per process
  std::optional<std::string> report;
};

// What the command line asks for: a study, the usage text, the version, or
// a refusal with its reason (one line, for "varno-study: REASON").
struct Help {};
struct Version {};
struct Refusal {
  std::string reason;
};
using Request = std::variant<Options, Help, Version, Refusal>;

Request read_options(std::span<const std::string> arguments);

// The usage text of --help.
const std::string& usage();

// The grid of a weak scaling study on `processes` processes laid out as
// `columns` by `rows`: each process's part side by side unknowns.
Grid weak_grid(std::int64_t side, int columns, int rows);

}  // namespace study
