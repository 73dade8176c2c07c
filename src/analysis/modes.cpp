// An error in modes, and the shares that tell its story.
#include "analysis/modes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

#include "analysis/sine_transform.h"

namespace analysis {
namespace {

// Turns the difference between an iterate and the exact solution into energies per sine mode, and
// those into shares of their sum. The transform works in place on one vector, so the order of the
// steps matters: the plain error is copied out first, and the energies are moved out last.
constexpr std::size_t kTop = 5;
constexpr int kSmooth = 3;  // the smooth modes: i, j <= 3

}  // namespace

bool written_in_modes(std::size_t k) { return k == 0 || std::has_single_bit(k); }

Modes modes_at(std::size_t iteration, const float* x, const std::vector<double>& exact, int NX,
               int NY) {
  const int columns = NX - 2, rows = NY - 2;
  Modes modes;
  modes.iteration = iteration;
  std::vector<double> e;
  e.reserve(std::size_t(columns) * rows);
  for (int J = 1; J < NY - 1; ++J)
    for (int k = J * NX + 1; k < (J + 1) * NX - 1; ++k) e.push_back(x[k] - exact[k]);
  modes.error.assign(e.begin(), e.end());
  sine_transform(e, columns, rows);
  for (double& c : e) c *= c;
  double total = 0, smooth = 0, rough = 0;
  for (int j = 1; j <= rows; ++j)
    for (int i = 1; i <= columns; ++i) {
      const double energy = e[std::size_t(j - 1) * columns + (i - 1)];
      total += energy;
      if (i <= kSmooth && j <= kSmooth) smooth += energy;
      // With 5 columns, i = 4 and 5 are rough and 3 is not. On small grids a mode can be both
      // smooth and rough, so the shares need not add up to 1.
      if (2 * i > columns + 1 || 2 * j > rows + 1) rough += energy;
    }
  // A NaN total fails the first test, and then the shares stay unset and the top list empty.
  if (total > 0 && std::isfinite(total)) {
    modes.share_11 = e[0] / total;
    modes.share_smooth = smooth / total;
    modes.share_rough = rough / total;
    // The largest first, equal ones in the order of their modes.
    std::vector<std::size_t> order(e.size());
    std::iota(order.begin(), order.end(), 0);
    const std::size_t top = std::min(kTop, order.size());
    std::partial_sort(
        order.begin(), order.begin() + std::ptrdiff_t(top), order.end(),
        [&](std::size_t a, std::size_t b) { return e[a] > e[b] || (e[a] == e[b] && a < b); });
    // With 5 columns, place 7 is mode (3, 2).
    for (std::size_t n = 0; n < top; ++n)
      modes.top.push_back(
          {int(order[n] % columns) + 1, int(order[n] / columns) + 1, e[order[n]] / total});
  }
  modes.energy = std::move(e);
  return modes;
}

}  // namespace analysis
