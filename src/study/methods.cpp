// The study's methods and their names.
#include "study/methods.h"

#include <algorithm>
#include <array>

namespace study {
namespace {

// Keeps one constant table of methods and answers lookups from it: all_methods hands out a view of
// the table, and method_by_key searches it. The wording shown for a family comes from two switches
// instead, one for the study's files and one for readers, each giving a pair of strings from which
// the process count picks. A new family therefore needs a row here and a case in both switches,
// and its row's place sets its order among all the methods.
constexpr std::array kMethods{
    Method{Family::gauss_seidel, "gauss_seidel", Kind::iterative, false},
    Method{Family::sor, "sor", Kind::iterative, false},
    Method{Family::sor_optimal, "sor_optimal", Kind::iterative, false},
    Method{Family::cg, "cg", Kind::iterative, false},
    Method{Family::cg_icc, "cg_icc", Kind::iterative, false},
    Method{Family::cg_gamg, "cg_gamg", Kind::iterative, false},
    Method{Family::cg_boomeramg, "cg_boomeramg", Kind::iterative, false},
    Method{Family::cg_mg, "cg_mg", Kind::iterative, false},
    Method{Family::cholesky, "cholesky", Kind::direct, false},
    Method{Family::sine_transform, "sine_transform", Kind::direct, true},
};

struct Names {
  const char *one, *many;  // on one process, on more
};

Names names(Family family) {
  switch (family) {
    case Family::gauss_seidel: return {"gauss_seidel", "local_sor_1"};
    case Family::sor: return {"sor_1.5", "local_sor_1.5"};
    case Family::sor_optimal: return {"sor_optimal", "local_sor_optimal"};
    case Family::cg: return {"cg", "cg"};
    case Family::cg_icc: return {"cg_icc", "cg_bjacobi_icc"};
    case Family::cg_gamg: return {"cg_gamg", "cg_gamg"};
    case Family::cg_boomeramg: return {"cg_boomeramg", "cg_boomeramg"};
    case Family::cg_mg: return {"cg_mg", "cg_mg"};
    case Family::cholesky: return {"cholesky_cholmod", "cholesky_mumps"};
    case Family::sine_transform: return {"sine_transform", "sine_transform"};
  }
  // Every enumerator returns above, so only a value outside the enumeration gets here; empty
  // strings, not null, keep the conversion to std::string valid.
  return {"", ""};
}

Names labels(Family family) {
  switch (family) {
    case Family::gauss_seidel: return {"Gauss-Seidel", "process-local SOR, ω = 1"};
    case Family::sor: return {"SOR, ω = 1.5", "process-local SOR, ω = 1.5"};
    case Family::sor_optimal:
      return {"SOR, optimal ω", "process-local SOR, optimal ω"};
    case Family::cg: return {"CG", "CG"};
    case Family::cg_icc: return {"CG + ICC(0)", "CG + block Jacobi ICC(0)"};
    case Family::cg_gamg: return {"CG + GAMG", "CG + GAMG"};
    case Family::cg_boomeramg: return {"CG + BoomerAMG", "CG + BoomerAMG"};
    case Family::cg_mg: return {"CG + geometric multigrid", "CG + geometric multigrid"};
    case Family::cholesky: return {"Cholesky (CHOLMOD)", "Cholesky (MUMPS)"};
    case Family::sine_transform: return {"sine transform (FFTW)", "sine transform (FFTW)"};
  }
  return {"", ""};
}

}  // namespace

std::span<const Method> all_methods() { return kMethods; }

std::optional<Method> method_by_key(std::string_view key) {
  // The string_view makes this compare the text of the keys, not their pointers; the match is
  // exact, case included.
  const auto found = std::ranges::find(kMethods, key, &Method::key);
  if (found == kMethods.end()) return std::nullopt;
  return *found;
}

std::string method_name(Family family, int processes) {
  const Names n = names(family);
  return processes == 1 ? n.one : n.many;
}

std::string method_label(Family family, int processes) {
  const Names n = labels(family);
  return processes == 1 ? n.one : n.many;
}

}  // namespace study
