// Gauss-Seidel and SOR against the plain row-by-row order on every grid with
// the given NX and NY from 3 to 80: the same X bit for bit, the same ERR0,
// ERRN, iteration count and IFAIL. Prints one line a difference and a count.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "against_plain_order.h"

int main(int argc, char** argv) {
  if (argc != 2) return std::fputs("usage: every_grid NX\n", stderr), 2;
  const int nx = std::atoi(argv[1]);
  int passed = 0, failed = 0;
  for (int ny = 3; ny <= 80; ++ny) {
    for (const float omega : {1.0f, 1.5f}) {
      const std::string differs = against_plain_order(nx, ny, omega);
      if (differs.empty()) {
        ++passed;
      } else {
        ++failed;
        std::printf("%d by %d %s: differs in%s\n", nx, ny, omega == 1.0f ? "Gauss-Seidel" : "SOR",
                    differs.c_str());
      }
    }
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
