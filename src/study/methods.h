// The study's methods: today's iterative and direct solvers beside the
// program's three, each known by one key on the command line and by a name
// in the study's files that says what ran on the processes of the run (on
// more than one, Gauss-Seidel and SOR sweep each process's part of the grid
// on its own, and are not called Gauss-Seidel).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace study {

enum class Family {
  gauss_seidel,
  sor,          // the program's factor, 1.5
  sor_optimal,  // the theory's optimal factor of the grid
  cg,
  cg_icc,  // incomplete Cholesky; block Jacobi with it on more processes
  cg_gamg,
  cg_boomeramg,
  cg_mg,  // geometric multigrid on the grid's own coarsenings
  cholesky,
  sine_transform,
};

enum class Kind { iterative, direct };

struct Method {
  Family family;
  const char* key;  // on the command line: --methods gauss_seidel,cg
  Kind kind;
  bool one_process_only;
};

// Every method, in the order a grid runs them.
std::span<const Method> all_methods();
std::optional<Method> method_by_key(std::string_view key);

// The method's name in the study's files and on its page, on `processes`
// processes: "gauss_seidel" on one, "local_sor_1" on more.
std::string method_name(Family family, int processes);
// As a reader sees it: "Gauss-Seidel", "process-local SOR, ω = 1".
std::string method_label(Family family, int processes);

}  // namespace study
