// Names of solvers and outcomes.
#include "record/record.h"

#include <string_view>

namespace record {
namespace {

// Each solver's name in the report, its key among the solutions, and what
// its error measure is.
struct Names {
  const char *name, *key, *measure;
};
constexpr Names kNames[] = {
    {"Gauss-Seidel", "gauss_seidel", "the largest change of a node in a sweep"},
    {"SOR", "sor", "the largest change of a node in a sweep, relaxation included"},
    {"Hestenes-Stiefel", "hestenes_stiefel",
     "the largest |r(k)| of the residual r = A*x - B, computed so at the first iteration "
     "and updated as r + alpha*Ap after it"}};

}  // namespace

std::size_t RunRecord::updates() const {
  const std::string_view ended = outcome(solver, ifail);
  const bool measured_last = solver == solvers::Solver::kHestenesStiefel &&
                             (ended == "converged" || ended == "singular");
  return measured_last && iterations > 0 ? iterations - 1 : iterations;
}

const char* solver_name(solvers::Solver solver) { return kNames[static_cast<int>(solver)].name; }

const char* solver_key(solvers::Solver solver) { return kNames[static_cast<int>(solver)].key; }

const char* error_measure(solvers::Solver solver) {
  return kNames[static_cast<int>(solver)].measure;
}

const char* outcome(solvers::Solver solver, int ifail) {
  // Gauss-Seidel and SOR: 0 converged, 1 singular, 2 break, 3 limit.
  // Hestenes-Stiefel: 0 converged, 1 input error, 2 singular, 3 limit, 4 break.
  static const char* const kSweeps[] = {"converged", "singular", "break", "limit"};
  static const char* const kConjugateGradient[] = {"converged", "input error", "singular", "limit",
                                                   "break"};
  if (solver == solvers::Solver::kHestenesStiefel)
    return ifail >= 0 && ifail <= 4 ? kConjugateGradient[ifail] : "unknown";
  return ifail >= 0 && ifail <= 3 ? kSweeps[ifail] : "unknown";
}

}  // namespace record
