// The cells of the text screen: a character code and its attribute.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace pc {

using Cell = std::uint16_t;  // low byte character code, high byte attribute

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr int kCells = kColumns * kRows;  // one screen page
inline constexpr Cell kBlank = 0x0720;

// A cell's character code.
constexpr std::uint8_t code_of(Cell cell) { return static_cast<std::uint8_t>(cell & 0xFF); }

// A row's cells up to its last one that shows anything: codes 20h and 00h
// both show as a blank.
std::span<const Cell> without_trailing_blanks(std::span<const Cell> row);

}  // namespace pc
