// Gauss-Seidel and SOR against the plain row-by-row order on every grid with
// the given NX and NY from 3 to 80: the same X bit for bit, the same ERR0,
// ERRN, iteration count and IFAIL. Prints one line a difference and a count.
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pc/machine.h"
#include "plain_sweeps.h"
#include "problem.h"
#include "scripted_host.h"

int main(int argc, char** argv) {
  if (argc != 2) return std::fputs("usage: every_grid NX\n", stderr), 2;
  const int nx = std::atoi(argv[1]);
  int passed = 0, failed = 0;
  for (int ny = 3; ny <= 80; ++ny) {
    for (const float omega : {1.0f, 1.5f}) {
      ScriptedHost host;
      pc::Machine machine(host);
      pc::Machine::Use use(machine);
      Problem p;
      p.grid(nx, ny);
      std::vector<float> reference(p.NXY);
      const SweepOutcome expected = plain_sweeps<long double>(p.band(), reference.data(), omega);
      omega == 1.0f ? p.gs() : p.sor();
      const float* x = omega == 1.0f ? p.a.XGS.data() : p.a.XSOR.data();
      const bool same = host.polls == expected.iterations && p.IFAIL == expected.IFAIL &&
                        std::bit_cast<std::uint32_t>(p.ERR0) == std::bit_cast<std::uint32_t>(expected.ERR0) &&
                        std::bit_cast<std::uint32_t>(p.ERRN) == std::bit_cast<std::uint32_t>(expected.ERRN) &&
                        std::memcmp(x, reference.data(), sizeof(float) * p.NXY) == 0;
      if (same) {
        ++passed;
      } else {
        ++failed;
        std::printf("DIFFERENT %d by %d %s\n", nx, ny, omega == 1.0f ? "Gauss-Seidel" : "SOR");
      }
    }
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
