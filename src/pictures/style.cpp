// The pictures' look.
#include "pictures/style.h"

#include <algorithm>
#include <cmath>

namespace pictures {
namespace {

// In the driver's order.
constexpr SolverStyle kSolverStyles[3] = {
    {{213, 94, 0}, Marker::kCircle},     // Gauss-Seidel: vermilion circles
    {{0, 114, 178}, Marker::kSquare},    // SOR: blue squares
    {{0, 158, 115}, Marker::kTriangle},  // Hestenes-Stiefel: bluish green triangles
};

constexpr Rgb kZeroColour{200, 200, 200}, kNoValueColour{255, 255, 255};

// kSteps colours mixed evenly through `through`, then the colours of 0 and
// of no value.
std::vector<Rgb> colours_through(std::span<const Rgb> through) {
  // Five colours make four parts; at least two colours are needed, or there is no part to mix in.
  const int parts = static_cast<int>(through.size()) - 1;
  std::vector<Rgb> all;
  for (int step = 0; step < kSteps; ++step) {
    const double at = static_cast<double>(step) / (kSteps - 1) * parts;
    // The last step gives at = 4 with five colours, which would read past the end of through. Held
    // to part 3 it has t = 1 and yields the last colour exactly.
    const int part = std::min(static_cast<int>(at), parts - 1);
    const double t = at - part;
    auto mix = [&](std::uint8_t Rgb::*channel) {
      return static_cast<std::uint8_t>(
          std::lround(through[part].*channel * (1 - t) + through[part + 1].*channel * t));
    };
    all.push_back({mix(&Rgb::red), mix(&Rgb::green), mix(&Rgb::blue)});
  }
  // These two land at indices 240 and 241, the values of kZeroCell and kNoValueCell, so their
  // order matters.
  all.push_back(kZeroColour);
  all.push_back(kNoValueColour);
  return all;
}

}  // namespace

const SolverStyle& style_of(solvers::Solver solver) {
  // The enum value picks the row, so kSolverStyles must follow the enum's order.
  return kSolverStyles[static_cast<int>(solver)];
}

const std::vector<Rgb>& value_colours() {
  // Mixed once, at the first call; the reference returned stays valid afterwards.
  static const std::vector<Rgb> colours = [] {
    constexpr Rgb kThrough[] = {
        {68, 1, 84}, {59, 82, 139}, {33, 145, 140}, {94, 201, 98}, {253, 231, 37}};
    return colours_through(kThrough);
  }();
  return colours;
}

const std::vector<Rgb>& signed_colours() {
  static const std::vector<Rgb> colours = [] {
    // White falls between steps 119 and 120, so both are almost white.
    constexpr Rgb kThrough[] = {{0, 62, 120}, {0, 114, 178}, {255, 255, 255}, {213, 94, 0}, {130, 50, 0}};
    return colours_through(kThrough);
  }();
  return colours;
}

}  // namespace pictures
