// Measuring and foreseeing the study's memory.
#include "study/memory.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace study {
namespace {

// The value of the line "KEY: N kB" of a /proc file, in bytes.
std::optional<std::uint64_t> kilobytes_line(const char* path, const std::string& key) {
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);)
    if (line.starts_with(key + ":")) {
      std::istringstream value(line.substr(key.size() + 1));
      std::uint64_t kilobytes;
      if (value >> kilobytes) return kilobytes * 1024;
    }
  return std::nullopt;
}

// A control group's limit less its use, when it has a limit.
std::optional<std::uint64_t> control_group_free() {
  std::ifstream limit_file("/sys/fs/cgroup/memory.max"), current_file("/sys/fs/cgroup/memory.current");
  std::uint64_t limit, current;
  if (!(limit_file >> limit) || !(current_file >> current)) return std::nullopt;  // "max": none
  return limit > current ? limit - current : 0;
}

}  // namespace

void restart_peak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5\n";  // the high-water mark of the resident set
}

std::uint64_t peak_resident_bytes() {
  return kilobytes_line("/proc/self/status", "VmHWM").value_or(0);
}

std::uint64_t available_bytes() {
  std::uint64_t available =
      kilobytes_line("/proc/meminfo", "MemAvailable").value_or(std::numeric_limits<std::uint64_t>::max());
  if (const auto group = control_group_free()) available = std::min(available, *group);
  return available;
}

// Measured on one process (peak resident memory of 642x642 and 1282x1282
// runs, the difference over the difference of their unknowns: the bytes a
// further unknown takes), rounded up by a tenth; what a process takes
// before any grid was 44 to 62 MiB.
std::uint64_t base_bytes() { return 64ull << 20; }

std::uint64_t bytes_needed(Family method, std::int64_t unknowns, std::int64_t local_unknowns,
                           int processes, bool first_process) {
  double per_unknown = 0;
  switch (method) {
    case Family::gauss_seidel:
    case Family::sor:
    case Family::sor_optimal: per_unknown = 225; break;   // measured 203
    case Family::cg: per_unknown = 235; break;            // 211
    case Family::cg_icc: per_unknown = 305; break;        // 276
    case Family::cg_gamg: per_unknown = 540; break;       // 488
    case Family::cg_boomeramg: per_unknown = 520; break;  // 469
    case Family::cg_mg: per_unknown = 470; break;         // 426
    // The factor of a fill-reducing order grows as N log N: 816 a further
    // unknown over these sizes, where log2 N is 19 to 21.
    case Family::cholesky:
      per_unknown = 45 * std::log2(static_cast<double>(std::max<std::int64_t>(unknowns, 2)));
      break;
    case Family::sine_transform: per_unknown = 205; break;  // 184
  }
  // On more processes the Galerkin products of GAMG's and the geometric
  // multigrid's setup take as much again: a process of 2 and of 4 on
  // 2560x2560 peaked at 3260 and 1700 MB with GAMG, 2720 and 1510 with
  // the multigrid.
  if (processes > 1 && (method == Family::cg_gamg || method == Family::cg_mg)) per_unknown *= 2;
  // x* whole on the first process while it is solved for: the transform's
  // values and a vector of them.
  const double exact = first_process ? 16.0 * static_cast<double>(unknowns) : 0;
  return static_cast<std::uint64_t>(per_unknown * static_cast<double>(local_unknowns) + exact);
}

}  // namespace study
