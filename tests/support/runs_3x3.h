// The screen rows of the 3 by 3 grid's announcement and three runs, with
// the clock stopped: SOR reaches its limit there, the others converge.
#pragma once

#include <string>
#include <vector>

inline const std::vector<std::string> kRunsOf3By3 = {
    "number of grid points= 3* 3=   9",
    "solving using Gauss-Seidel",
    "error reduction  0.E+00  CPU=    .000 sec",
    "solving using SOR",
    "convergence was not achieved!",
    "error reduction  4.E-03  CPU=    .000 sec",
    "solving using vectorized Hestenes-Stiefel",
    "error reduction  0.E+00  CPU=    .000 sec",
};
