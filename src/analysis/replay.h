// The replay of a timed run: the same solver on the same system, off the
// screen and untimed, measuring after every iteration what the timed run
// could not measure without changing its time: how far its x is from the
// exact solution. The error lives on the unknowns, the grid's interior
// nodes: every solver starts the boundary nodes at their values.
#pragma once

#include <cstddef>
#include <vector>

#include "analysis/modes.h"
#include "record/record.h"
#include "solvers/band.h"

namespace analysis {

struct Replay {
  // The replay ended as the timed run did: the same error measures, outcome
  // and solution, bit for bit. When it did not, the histories are empty.
  bool matches = false;
  // One entry per error measure, each of the x the measure was taken on
  // (the conjugate gradient's: the x before that iteration's step).
  std::vector<double> true_error;    // max |x - x*| over the unknowns
  std::vector<double> energy_error;  // sqrt((x - x*)' A (x - x*)) over the unknowns
  std::vector<double> residual;      // max |B - A x| over the nodes
  // The conjugate gradient's ALPHA and BETA, one of each per step.
  std::vector<float> alpha, beta;
  // The error in modes at the start, after each power of two of sweeps or
  // steps and at the stop.
  std::vector<Modes> modes;
};

// Whether the n values at a and at b are the same bit for bit: a replay's
// test that it ended as the timed run did.
bool same_bits(const float* a, const float* b, std::size_t n);

// Replays `timed`, whose error measures were `history` and whose solution
// is `solution`, against the exact one.
Replay replay(const solvers::BandView& system, const record::RunRecord& timed,
              const std::vector<float>& history, const std::vector<float>& solution,
              const std::vector<double>& exact);

}  // namespace analysis
