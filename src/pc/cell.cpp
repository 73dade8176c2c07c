// The cells of the text screen.
#include "pc/cell.h"

namespace pc {

std::span<const Cell> without_trailing_blanks(std::span<const Cell> row) {
  std::size_t length = row.size();
  while (length > 0 && (code_of(row[length - 1]) == ' ' || code_of(row[length - 1]) == 0)) --length;
  return row.first(length);
}

}  // namespace pc
