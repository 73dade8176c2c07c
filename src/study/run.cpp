// Running, watching and timing a method.
#include "study/run.h"

#include <fftw3.h>
#include <malloc.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "analysis/theory.h"
#include "analysis/timing.h"
#include "solvers/band.h"
#include "study/extrapolation.h"
#include "study/memory.h"
#include "study/multigrid.h"
#include "study/sine_transform.h"

namespace study {
namespace {

// Solves that take this long or more are timed once; shorter ones five times.
constexpr double kOnceFrom = 1.0;
constexpr int kRepeats = 5;
// The coarsest level of the geometric multigrid, solved directly.
constexpr PetscInt kCoarsestNodes = 64;

// Plain Gauss-Seidel is SOR with a factor of 1, so the three sweeping families share one
// preconditioner in make_solver and differ only in the number returned here. The default branch
// serves sor_optimal, whose factor depends on the grid's two sides.
double sor_factor_of(Family family, const Grid& grid) {
  switch (family) {
    case Family::gauss_seidel: return 1;
    case Family::sor: return solvers::kOmega;
    default:
      return analysis::grid_theory(static_cast<int>(grid.nx), static_cast<int>(grid.ny)).omega_optimal;
  }
}

// Only the interpolations are supplied. With the Galerkin setting PETSc forms each coarser
// operator from the finer one and the interpolation during setup, and it restricts with the
// transpose, so the problem's own matrix is the only one assembled.
void set_multigrid(PC pc, const Problem& problem) {
  const std::vector<LevelLayout> layouts = levels(problem, kCoarsestNodes);
  const auto count = static_cast<PetscInt>(layouts.size());
  check(PCSetType(pc, PCMG));
  check(PCMGSetLevels(pc, count, nullptr));
  check(PCMGSetType(pc, PC_MG_MULTIPLICATIVE));
  check(PCMGSetGalerkin(pc, PC_MG_GALERKIN_BOTH));
  // PCMG counts its levels from the coarsest, 0, to the finest.
  for (PetscInt level = 1; level < count; ++level) {
    // The layouts run from the finest to the coarsest, the opposite of PCMG's numbering, and
    // interpolation takes the finer one first. With 4 levels, level 1 pairs layouts[2] with
    // layouts[3], and level 3 pairs layouts[0] with layouts[1].
    const OwnedMat p = interpolation(layouts[count - 1 - level], layouts[count - level]);
    // PETSc counts references and PCMG keeps one of its own, so the handle p may go at the end of
    // each pass.
    check(PCMGSetInterpolation(pc, level, p));
  }
}

// A solver of `family` for the problem, set up: watched (a norm of the
// residual at every iteration, no limit) or, for timing, `fixed`
// iterations without a check.
OwnedKsp make_solver(Family family, const Problem& problem, int processes,
                     std::optional<std::int64_t> fixed) {
  OwnedKsp ksp;
  check(KSPCreate(PETSC_COMM_WORLD, ksp.out()));
  check(KSPSetOperators(ksp, problem.matrix(), problem.matrix()));
  PC pc;
  check(KSPGetPC(ksp, &pc));
  // CG is the default here; the sweeping families and Cholesky replace it in their own cases
  // below.
  check(KSPSetType(ksp, KSPCG));
  switch (family) {
    case Family::gauss_seidel:
    case Family::sor:
    case Family::sor_optimal:
      // One forward sweep an iteration: x + (D/omega + L)^-1 (b - A x).
      check(KSPSetType(ksp, KSPRICHARDSON));
      check(PCSetType(pc, PCSOR));
      check(PCSORSetOmega(pc, sor_factor_of(family, problem.grid())));
      // PETSc's parallel matrices sweep only within each process's own rows, taking the
      // neighbours' values from before the sweep. The iteration count can therefore change with
      // the number of processes.
      check(PCSORSetSymmetric(pc, processes == 1 ? SOR_FORWARD_SWEEP : SOR_LOCAL_FORWARD_SWEEP));
      break;
    case Family::cg: check(PCSetType(pc, PCNONE)); break;
    // PETSc's ICC works on a matrix held by one process. On several, block Jacobi gives each its
    // own part, and ICC is put on the blocks once setup has created them.
    case Family::cg_icc: check(PCSetType(pc, processes == 1 ? PCICC : PCBJACOBI)); break;
    case Family::cg_gamg: check(PCSetType(pc, PCGAMG)); break;
    case Family::cg_boomeramg:
      check(PCSetType(pc, PCHYPRE));
      check(PCHYPRESetType(pc, "boomeramg"));
      break;
    case Family::cg_mg: set_multigrid(pc, problem); break;
    case Family::cholesky:
      check(KSPSetType(ksp, KSPPREONLY));
      check(PCSetType(pc, PCCHOLESKY));
      check(PCFactorSetMatSolverType(pc, processes == 1 ? MATSOLVERCHOLMOD : MATSOLVERMUMPS));
      break;
    case Family::sine_transform: break;  // not a PETSc solver
  }
  // Cholesky is one application of its factor, with nothing to iterate, so it gets neither
  // tolerances nor a norm and `fixed` has no effect on it.
  if (family != Family::cholesky) {
    if (fixed) {
      check(KSPSetTolerances(ksp, PETSC_DEFAULT, PETSC_DEFAULT, PETSC_DEFAULT,
                             static_cast<PetscInt>(*fixed)));
      // KSPConvergedSkip runs on to the iteration limit set above and reports that as converged,
      // where the default test would call it a divergence. With the norm off as well, the timed
      // solve does not pay for a check it would not use.
      check(KSPSetConvergenceTest(ksp, KSPConvergedSkip, nullptr, nullptr));
      check(KSPSetNormType(ksp, KSP_NORM_NONE));
    } else {
      // Zero tolerances and the largest limit leave the stopping to watch_iteration, which
      // run_iterative installs after this function returns.
      check(KSPSetTolerances(ksp, 0, 0, PETSC_DEFAULT, std::numeric_limits<PetscInt>::max()));
      // The watch divides this norm by that of the right-hand side, so it must be the norm of b -
      // A x itself; left-preconditioned CG would otherwise report the preconditioned residual.
      check(KSPSetNormType(ksp, KSP_NORM_UNPRECONDITIONED));
    }
  }
  check(KSPSetUp(ksp));
  if (family == Family::cg_icc && processes > 1) {
    PetscInt blocks;
    KSP* block_solvers;
    // The block solvers exist only after KSPSetUp, so this cannot move up into the switch. The
    // array belongs to the preconditioner and is not freed here.
    check(PCBJacobiGetSubKSP(pc, &blocks, nullptr, &block_solvers));
    for (PetscInt b = 0; b < blocks; ++b) {
      PC block;
      check(KSPSetType(block_solvers[b], KSPPREONLY));
      check(KSPGetPC(block_solvers[b], &block));
      check(PCSetType(block, PCICC));
    }
  }
  // Blocks are otherwise factored at the first solve. Doing it here counts that work as setup in
  // the timings.
  check(KSPSetUpOnBlocks(ksp));
  return ksp;
}

// What the watch sees at every iteration of a watched solve.
struct Watch {
  const Problem& problem;
  // An absolute error, already multiplied by the start's, so it compares directly with the entries
  // of `errors`.
  double target_error;
  double started, budget_seconds;
  Progress& progress;
  std::vector<double> errors, residuals;  // after each iteration, from the start
  // The first iteration that met each target, empty until one does.
  std::optional<std::int64_t> at_true_error, at_residual;
  bool capped = false;
};

// The largest |x - x*| of this process's nodes.
double local_error(Vec x, Vec exact) {
  const PetscScalar *xs, *es;
  PetscInt n;
  // The length comes from x alone, so both vectors must be spread over the processes alike. A
  // process without nodes returns 0, which cannot raise the maximum taken over all of them.
  check(VecGetLocalSize(x, &n));
  check(VecGetArrayRead(x, &xs));
  check(VecGetArrayRead(exact, &es));
  double largest = 0;
  for (PetscInt k = 0; k < n; ++k) largest = std::max(largest, std::abs(xs[k] - es[k]));
  check(VecRestoreArrayRead(exact, &es));
  check(VecRestoreArrayRead(x, &xs));
  return largest;
}

// PETSc calls this as the convergence test, first with n = 0 before any step, so errors[n] and
// residuals[n] belong to iteration n. The solve goes on until both targets are met or the budget
// is spent.
PetscErrorCode watch_iteration(KSP ksp, PetscInt n, PetscReal residual_norm,
                               KSPConvergedReason* reason, void* context) {
  Watch& watch = *static_cast<Watch*>(context);
  Vec x;
  // Given no vector to fill, PETSc hands back one that the solver owns, so it is not destroyed
  // here.
  PetscCall(KSPBuildSolution(ksp, nullptr, &x));
  // The error and the clock in one reduction: every process decides alike.
  const double mine[2] = {local_error(x, watch.problem.exact()), now() - watch.started};
  double most[2];
  // The maximum suits both numbers: local errors of 0.3 and 0.5 make a max error of 0.5, and the
  // slowest clock decides on the budget. If processes judged by their own clocks, one could leave
  // the solve while another waited for it in a reduction.
  PetscCallMPI(MPI_Allreduce(mine, most, 2, MPI_DOUBLE, MPI_MAX, PETSC_COMM_WORLD));
  const double residual = residual_norm / watch.problem.rhs_norm();
  watch.errors.push_back(most[0]);
  watch.residuals.push_back(residual);
  // Set once: a later rise and second fall of the error does not move the recorded iteration.
  if (!watch.at_true_error && most[0] <= watch.target_error) watch.at_true_error = n;
  if (!watch.at_residual && residual <= kResidualTarget) watch.at_residual = n;
  *reason = KSP_CONVERGED_ITERATING;
  if (watch.at_true_error && watch.at_residual) {
    *reason = KSP_CONVERGED_RTOL;
  } else if (n >= 2 && most[1] > watch.budget_seconds) {
    // This is reached only while a target is still unmet, so a run that meets both just as its
    // budget ends is not capped. The reason given is a positive one, so run_iterative does not
    // take it for a failure.
    watch.capped = true;
    *reason = KSP_CONVERGED_ITS;
  }
  watch.progress.update("iterating", n, most[1]);
  return 0;
}

// Seconds, one entry a take, with setup[k] and solve[k] from the same take. run_iterative also
// uses the setup half alone, to pool setups.
struct Samples {
  std::vector<double> setup, solve;
};

// One sample of setup and solve, each timed between barriers.
void sample(Samples& samples, const std::function<void()>& setup, const std::function<void()>& solve) {
  // The processes start together, and the later barriers make each figure last until the slowest
  // one is done.
  check(MPI_Barrier(PETSC_COMM_WORLD));
  const double t0 = now();
  setup();
  check(MPI_Barrier(PETSC_COMM_WORLD));
  const double t1 = now();
  solve();
  check(MPI_Barrier(PETSC_COMM_WORLD));
  const double t2 = now();
  samples.setup.push_back(t1 - t0);
  samples.solve.push_back(t2 - t1);
}

// Samples until one took kOnceFrom or more, or kRepeats were taken.
Samples repeated(const std::function<void(Samples&)>& take) {
  // The first take alone decides whether there are more: 0.2 s of setup and 0.5 s of solve lead to
  // five takes, 0.1 s and 1.2 s to just one.
  Samples samples;
  do take(samples);
  while (samples.setup.front() + samples.solve.front() < kOnceFrom &&
         static_cast<int>(samples.solve.size()) < kRepeats);
  return samples;
}

// Setup and solve of `iterations` from the start, on a fresh solver each time.
Samples time_iterations(Family family, const Problem& problem, int processes,
                        std::int64_t iterations, Progress& progress, double started) {
  return repeated([&](Samples& samples) {
    progress.update("timing", iterations, now() - started);
    // The solver and x live outside the timed steps, so making x and destroying the solver are not
    // counted.
    OwnedKsp ksp;
    OwnedVec x = problem.start();
    sample(samples, [&] { ksp = make_solver(family, problem, processes, iterations); },
           [&] { check(KSPSolve(ksp, problem.rhs(), x)); });
  });
}

// Both direct methods end here. One solve serves both targets, so they share its timing, and the
// error is stored as a fraction of the start's, as for an iterative run.
void finish_direct(RunResult& result, const Problem& problem, Vec x, const Samples& samples) {
  result.final_error = problem.true_error(x) / problem.start_error();
  result.final_residual = problem.relative_residual(x);
  result.setup = analysis::timing_of(samples.setup);
  result.true_error.seconds = result.residual.seconds = analysis::timing_of(samples.solve);
}

void run_cholesky(RunResult& result, const Problem& problem, int processes) {
  // Kept outside the takes, so that the last solution is still there for finish_direct to measure.
  OwnedVec x = problem.start();
  const Samples samples = repeated([&](Samples& s) {
    OwnedKsp ksp;
    // KSPSetUp inside make_solver does the factorisation, which leaves the solve with only the
    // triangular substitutions.
    sample(s, [&] { ksp = make_solver(Family::cholesky, problem, processes, std::nullopt); },
           [&] { check(KSPSolve(ksp, problem.rhs(), x)); });
  });
  finish_direct(result, problem, x, samples);
}

// The process's part of the right-hand side is read as the whole interior, mx * my values, which
// holds on one process only; run_study skips methods marked for one process when there are more.
void run_sine_transform(RunResult& result, const Problem& problem) {
  OwnedVec x = problem.start();
  const std::int64_t mx = problem.grid().interior_x(), my = problem.grid().interior_y();
  const Samples samples = repeated([&](Samples& s) {
    std::optional<SineTransform> transform;
    sample(
        s,
        [&] {
          fftw_forget_wisdom();  // each setup plans afresh
          // Planning with FFTW_MEASURE overwrites the array, so the right-hand side is copied in
          // only afterwards, in the solve step.
          transform.emplace(mx, my, FFTW_MEASURE);
        },
        [&] {
          const PetscScalar* b;
          check(VecGetArrayRead(problem.rhs(), &b));
          std::copy(b, b + mx * my, transform->values());
          check(VecRestoreArrayRead(problem.rhs(), &b));
          transform->solve();
          PetscScalar* values;
          check(VecGetArray(x, &values));
          std::copy(transform->values(), transform->values() + mx * my, values);
          check(VecRestoreArray(x, &values));
        });
  });
  finish_direct(result, problem, x, samples);
}

// The target's extrapolation from a run cut short, at `per_iteration` seconds.
void extrapolate_target(TargetResult& target, const std::vector<double>& history, double level,
                        double per_iteration) {
  // Without an extrapolation both fields stay empty. With one, 0.02 s an iteration and 1500
  // iterations give 30 s.
  if (const auto e = extrapolate(history, level)) {
    target.extrapolated_iterations = e->iterations;
    target.extrapolated_seconds = per_iteration * static_cast<double>(e->iterations);
  }
}

void run_iterative(RunResult& result, const Problem& problem, const RunSettings& settings,
                   Progress& progress) {
  const Family family = result.family;
  const double started = now();
  // The clock starts before the solver is made, so the budget covers its setup and the watching
  // too.
  Watch watch{problem, kStoppingFactor * problem.start_error(), started, settings.budget_seconds,
              progress, {}, {}, std::nullopt, std::nullopt};
  {
    // The inner block frees the watched solver and its vector before the timed ones are made, so
    // the memory peak does not hold both. The watch is declared outside it because the solver
    // keeps a pointer to it.
    OwnedKsp ksp = make_solver(family, problem, settings.processes, std::nullopt);
    check(KSPSetConvergenceTest(ksp, watch_iteration, &watch, nullptr));
    OwnedVec x = problem.start();
    check(KSPSolve(ksp, problem.rhs(), x));
    KSPConvergedReason reason;
    check(KSPGetConvergedReason(ksp, &reason));
    // Negative reasons are PETSc's failures, and its table of names is laid out to be indexed by
    // them directly.
    if (reason < 0) result.failure = KSPConvergedReasons[reason];
  }
  // The first entry is the start, so 41 errors mean 40 iterations.
  const std::int64_t made = static_cast<std::int64_t>(watch.errors.size()) - 1;
  result.iterations_made = made;
  result.capped = watch.capped;
  result.final_error = watch.errors.back() / problem.start_error();
  result.final_residual = watch.residuals.back();
  result.true_error.iterations = watch.at_true_error;
  result.residual.iterations = watch.at_residual;
  if (made >= 2) result.observed_factor = observed_factor(watch.errors);

  Samples all_setups;
  std::optional<double> per_iteration;  // seconds, for the extrapolations
  auto time_target = [&](TargetResult& target, std::int64_t iterations) {
    const Samples samples =
        time_iterations(family, problem, settings.processes, iterations, progress, started);
    target.seconds = analysis::timing_of(samples.solve);
    // For example, a median of 0.8 s over 400 iterations is 0.002 s each.
    per_iteration = target.seconds->median / static_cast<double>(iterations);
    // Setup is the same work whichever target follows, so the takes for both are pooled into one
    // timing.
    all_setups.setup.insert(all_setups.setup.end(), samples.setup.begin(), samples.setup.end());
  };
  if (watch.at_true_error) time_target(result.true_error, *watch.at_true_error);
  if (watch.at_residual) {
    if (watch.at_residual == watch.at_true_error) result.residual.seconds = result.true_error.seconds;
    else time_target(result.residual, *watch.at_residual);
  }
  // A capped run has met one target at most. If it met one, that timing already gives the seconds
  // per iteration; otherwise a short run has to supply them.
  if (watch.capped && made >= 2) {
    if (!per_iteration) {
      // A quarter of the iterations made, timed, for the time per iteration.
      const std::int64_t timed = std::max<std::int64_t>(2, made / 4);
      const Samples samples =
          time_iterations(family, problem, settings.processes, timed, progress, started);
      per_iteration = analysis::timing_of(samples.solve).median / static_cast<double>(timed);
      all_setups.setup.insert(all_setups.setup.end(), samples.setup.begin(), samples.setup.end());
    }
    if (!watch.at_true_error) extrapolate_target(result.true_error, watch.errors, watch.target_error, *per_iteration);
    if (!watch.at_residual) extrapolate_target(result.residual, watch.residuals, kResidualTarget, *per_iteration);
  }
  // Nothing was timed if the solver failed before either target, and the setup then keeps its
  // default.
  if (!all_setups.setup.empty()) result.setup = analysis::timing_of(all_setups.setup);
}

}  // namespace

RunResult run_method(const Method& method, const Problem& problem, const RunSettings& settings,
                     Progress& progress) {
  RunResult result;
  result.family = method.family;
  result.method = method_name(method.family, settings.processes);
  result.label = method_label(method.family, settings.processes);
  result.grid = problem.grid();
  result.processes = settings.processes;
  result.series = settings.series;
  result.kind = method.kind;
  progress.start(result.method, name(result.grid));
  malloc_trim(0);  // what earlier runs freed is not counted again
  // The peak restarts after the trim and before the solver is made, and is read after the last
  // timed take, so it spans the whole run. Memory the problem already holds is still part of it.
  restart_peak();
  switch (method.family) {
    case Family::cholesky: run_cholesky(result, problem, settings.processes); break;
    case Family::sine_transform: run_sine_transform(result, problem); break;
    default: run_iterative(result, problem, settings, progress); break;
  }
  const std::uint64_t mine = peak_resident_bytes();
  // The figure is the largest process's peak, not a sum: 300 MiB and 420 MiB give 420 MiB.
  check(MPI_Allreduce(&mine, &result.memory_bytes, 1, MPI_UINT64_T, MPI_MAX, PETSC_COMM_WORLD));
  progress.finish();
  return result;
}

}  // namespace study
