// What a run costs in memory, and whether a grid fits before it starts.
// The peak resident memory of a process is measured for each run (Linux
// lets a process restart its high-water mark); what fits is judged from
// the bytes per unknown that the study's methods were measured to take, a
// process's share of the unknowns against the memory its machine has free.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "study/grid.h"
#include "study/methods.h"

namespace study {

// Restarts the process's high-water mark of resident memory, so that the
// next peak_resident_bytes() is the peak from now on (where the system
// cannot restart it, the peak of the process's whole life).
void restart_peak();
std::uint64_t peak_resident_bytes();
// The memory that the machine (or the process's control group, if less)
// has free for new work.
std::uint64_t available_bytes();

// The bytes a process of `processes` needs for `method` when it holds
// `local_unknowns` of the `unknowns` of the grid, on top of what the
// process takes before any grid; the first process also holds the whole
// exact solution once.
std::uint64_t bytes_needed(Family method, std::int64_t unknowns, std::int64_t local_unknowns,
                           int processes, bool first_process);
// What a process takes before any grid: the program, MPI, PETSc.
std::uint64_t base_bytes();

// The largest count of unknowns the study takes: PETSc's indices here are
// 32-bit.
constexpr std::int64_t kMostUnknowns = 2'147'483'647;

}  // namespace study
