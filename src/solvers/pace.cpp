// The operations of each method's iterations, and the observer that paces
// the runs by them.
#include "solvers/pace.h"

#include <cassert>

#include "pc/machine.h"

namespace solvers {
namespace {

// A Gauss-Seidel sweep: at each node a product and a difference for each
// neighbour term, the quotient by the diagonal and the difference that
// measures the change. A node has four terms, a boundary node one fewer, and
// nodes 1 and NXY one fewer again. SOR's relaxation adds two products and a
// sum at each node.
double sweep(bool relaxed, double NX, double NY) {
  const double NXY = NX * NY;
  const double terms = 4 * NXY - (2 * NX + 2 * NY - 4) - 2;
  return 2 * terms + 2 * NXY + (relaxed ? 3 * NXY : 0);
}

// W := W + A*V: a product and a sum for each band's term whose partner node
// lies in the grid, NXY - NX for AS and for AN, NXY for AP, NXY - 1 for AE
// and for AW.
double band_product(double NX, double NXY) { return 2 * (2 * (NXY - NX) + NXY + 2 * (NXY - 1)); }

}  // namespace

double operations_to_measure(Solver solver, int NX, int NY, int n) {
  const double NXY = static_cast<double>(NX) * NY;
  const double initial_guess = NXY;  // x = B/AP
  const double stopping_test = 1;    // 5.0E-4*ERR0
  if (solver != Solver::kHestenesStiefel)
    return (n == 1 ? initial_guess : stopping_test) + sweep(solver == Solver::kSor, NX, NY);
  const double product = band_product(NX, NXY);
  if (n == 1) return initial_guess + NXY + product;  // r = 0 - B, then r = r + A*x
  const double beta = n > 2 ? 2 * NXY + 1 : 0;      // beta = (r.Ap)/pAp
  const double rest_of_iteration = stopping_test + beta +
                                   2 * NXY +          // p = beta*p - r
                                   product +          // Ap
                                   2 * NXY +          // pAp = p.Ap
                                   2 * NXY + 1 +      // alpha = -(p.r)/pAp
                                   2 * NXY;           // x = x + alpha*p
  return rest_of_iteration + 2 * NXY;                 // r = r + alpha*Ap
}

void Pacer::grid_starting(const BandView& system) {
  NX_ = system.NX, NY_ = system.NY;
  if (wrapped_) wrapped_->grid_starting(system);
}

void Pacer::run_starting(Solver solver, int NXY) {
  solver_ = solver, measures_ = 0;
  if (wrapped_) wrapped_->run_starting(solver, NXY);
  pc::Machine::current().work_from_now();
}

void Pacer::error_measured(float ERRN) {
  assert(NX_ >= 3 && NY_ >= 3 && "a run paced outside a grid");
  if (wrapped_) wrapped_->error_measured(ERRN);
  pc::Machine::current().work(operations_to_measure(solver_, NX_, NY_, ++measures_));
}

void Pacer::step_taken(float ALPHA, float BETA) {
  if (wrapped_) wrapped_->step_taken(ALPHA, BETA);
}

void Pacer::run_ended(int IFAIL, float ERR0, float ERRN, float reduction, float seconds) {
  if (wrapped_) wrapped_->run_ended(IFAIL, ERR0, ERRN, reduction, seconds);
}

void Pacer::grid_ended(const BandView& system, const float* XGS, const float* XSOR,
                       const float* XHSV) {
  if (wrapped_) wrapped_->grid_ended(system, XGS, XSOR, XHSV);
}

}  // namespace solvers
