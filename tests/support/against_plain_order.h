// Gauss-Seidel or SOR on one grid against the plain row-by-row order: the
// same X bit for bit, the same ERR0, ERRN, iteration count and IFAIL.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "plain_sweeps.h"
#include "problem.h"
#include "scripted_host.h"

// What differs on the nx by ny grid (omega 1 for SOLVGS, 1.5 for SOLVSR,
// any other for SOR with that factor), empty when nothing does.
inline std::string against_plain_order(int nx, int ny, float omega) {
  ScriptedHost host;  // its polls count the iterations
  pc::Machine machine(host);
  pc::Machine::Use use(machine);
  Problem p;
  p.grid(nx, ny);
  std::vector<float> reference(p.NXY);
  const SweepOutcome expected = plain_sweeps<long double>(p.band(), reference.data(), omega);
  if (omega == 1.0f)
    p.gs();
  else if (omega == solvers::kOmega)
    p.sor();
  else
    solvers::sor_with_factor(p.band(), omega, p.a.XSOR.data(), p.ERR0, p.ERRN, p.LINE, p.IFAIL);
  const float* x = omega == 1.0f ? p.a.XGS.data() : p.a.XSOR.data();
  const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  std::string differs;
  if (host.polls != expected.iterations) differs += " iterations";
  if (p.IFAIL != expected.IFAIL) differs += " IFAIL";
  if (bits(p.ERR0) != bits(expected.ERR0)) differs += " ERR0";
  if (bits(p.ERRN) != bits(expected.ERRN)) differs += " ERRN";
  if (std::memcmp(x, reference.data(), sizeof(float) * p.NXY) != 0) differs += " X";
  return differs;
}
