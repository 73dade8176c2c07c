// A grid of the study: the program's model problem on NX by NY nodes, the
// boundary included, of which the (NX-2)(NY-2) interior nodes are the
// unknowns; sizes past the screen's limit of 80 a side.
#pragma once

#include <cstdint>
#include <string>

namespace study {

struct Grid {
  std::int64_t nx, ny;  // nodes along X and along Y, at least 3 each
  std::int64_t interior_x() const { return nx - 2; }
  std::int64_t interior_y() const { return ny - 2; }
  std::int64_t unknowns() const { return interior_x() * interior_y(); }
  bool operator==(const Grid&) const = default;
};

// "2560x2560", as the command line names a grid.
inline std::string name(const Grid& grid) {
  return std::to_string(grid.nx) + "x" + std::to_string(grid.ny);
}

}  // namespace study
