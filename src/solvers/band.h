// The band system: five diagonals over the NXY nodes of an NX by NY grid,
// node (I, J) being node k = (J-1)*NX + I, counted from 1. Row k reads
//   AS(k)x(k-NX) + AW(k)x(k-1) + AP(k)x(k) + AE(k)x(k+1) + AN(k)x(k+NX) = B(k).
// In C++ element k of an array is index k-1.
#pragma once

#include <cstdint>
#include <vector>

namespace solvers {

inline constexpr int kNodes = 6400;  // capacity of every node array

inline constexpr float kSingular = 1.0E-20f;  // smallest admissible diagonal
// A run stops when ERRN < kConvergence*ERR0: the stopping factor, which the
// solvers hold in single precision.
inline constexpr double kStoppingFactor = 5.0E-4;
inline constexpr float kConvergence = kStoppingFactor;
// The stopping test of every solver, the product taken in single precision.
inline bool stops(float ERRN, float ERR0) { return ERRN < kConvergence * ERR0; }
inline constexpr float kOmega = 1.5f;  // the relaxation factor of SOR

// Every solver allows as many iterations as the grid has nodes.
inline constexpr int iteration_limit(int NXY) { return NXY; }

// The band system of one grid as the solvers read it: the five bands, the
// right-hand side and the grid's sizes.
struct BandView {
  const float *AS, *AN, *AP, *AE, *AW, *B;
  int NX, NY, NXY;
};

// The thirteen node arrays of the main program, zero when made, each an
// allocation of its own.
struct NodeArrays {
  std::vector<float> AS, AN, AP, AE, AW, B, XGS, XSOR, XHSV, WK1, WK2, WK3, WK4;
  NodeArrays()
      : AS(kNodes), AN(kNodes), AP(kNodes), AE(kNodes), AW(kNodes), B(kNodes), XGS(kNodes),
        XSOR(kNodes), XHSV(kNodes), WK1(kNodes), WK2(kNodes), WK3(kNodes), WK4(kNodes) {}
  BandView band(int NX, int NY) const {
    return {AS.data(), AN.data(), AP.data(), AE.data(), AW.data(), B.data(), NX, NY, NX * NY};
  }
};

}  // namespace solvers
