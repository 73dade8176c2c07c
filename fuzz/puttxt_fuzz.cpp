// PUTTXT and CLRLIN on arbitrary marked texts, cursor positions, modes and
// pages: only cells of the active page change, the cursor stays on the
// screen, and interrupts end enabled. Half the texts keep no marker added:
// PUTTXT refuses exactly those with no end marker, and reads none of them
// past its end (AddressSanitizer would see it).
//
// One machine serves every run. A run starts with its text memory blank and,
// once its checks have passed, blanks the active page again; the checks
// compare whole ranges of cells at once, as a loop over every cell cost most
// of a run.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "console/screen.h"
#include "longest_input.h"
#include "pc/machine.h"

namespace {

constexpr std::size_t kPageCells = 2048;  // pages lie 4096 bytes apart

const std::vector<pc::Cell>& blank_cells() {
  static const std::vector<pc::Cell> cells(8 * kPageCells, pc::kBlank);
  return cells;
}

// Whether every cell of `memory` outside [from, to) is blank.
bool blank_outside(std::span<const pc::Cell> memory, std::size_t from, std::size_t to) {
  auto blank = [&](std::size_t begin, std::size_t end) {
    return std::memcmp(memory.data() + begin, blank_cells().data(),
                       (end - begin) * sizeof(pc::Cell)) == 0;
  };
  return blank(0, from) && blank(to, memory.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::note_input_length(size);
  if (size < 4) return 0;
  static pc::Machine machine;
  pc::Machine::Use use(machine);
  const std::uint8_t modes[] = {2, 3, 7, 1};
  const std::uint8_t mode = modes[data[0] & 3], page = (data[0] >> 2) & 7;
  machine.set_video_mode(mode, page);
  machine.set_cursor(page, data[1], data[2]);
  const bool clear_row = data[3] & 1;
  const bool ends = data[3] & 2;
  std::vector<char> text(data + 4, data + size);
  if (ends) {  // both markers appended, so that the text ends
    const char end_of_text = text.size() >= 3 && text[0] == '_' ? text[1] : '_';
    const char end_of_line = text.size() >= 3 && text[0] == '_' ? text[2] : '<';
    text.push_back(end_of_text);
    text.push_back(end_of_line);
    if (text[0] == '_' && text.size() < 5) text.insert(text.end(), {'_', '_'});
  }
  // Whether an end marker lies within the text: the rule of marked text.
  const bool own_markers = !text.empty() && text[0] == '_';
  const char end_of_text = own_markers && text.size() >= 3 ? text[1] : '_';
  const char end_of_line = own_markers && text.size() >= 3 ? text[2] : '<';
  const std::size_t first = own_markers ? std::min<std::size_t>(3, text.size()) : 0;
  const bool has_end = (!own_markers || text.size() >= 3) &&
                       std::find_if(text.begin() + static_cast<std::ptrdiff_t>(first), text.end(),
                                    [&](char c) { return c == end_of_text || c == end_of_line; }) !=
                           text.end();
  // A text in its own heap block, so that a read past its end is seen.
  const std::unique_ptr<char[]> block(new char[text.size()]);
  std::copy(text.begin(), text.end(), block.get());
  const std::span<const char> marked(block.get(), text.size());

  if (clear_row) console::CLRLIN();
  try {
    console::PUTTXT(marked);
    if (!has_end) std::abort();
  } catch (const std::length_error&) {
    if (has_end) std::abort();
  }

  // The active page's cells: none when the mode or page cannot be written.
  const bool usable = mode == 7 || ((mode == 2 || mode == 3) && page < 4);
  const std::size_t colour_first = usable && mode != 7 ? page * kPageCells : 0;
  const std::size_t colour_last = usable && mode != 7 ? colour_first + pc::kCells : 0;
  const std::size_t mono_last = usable && mode == 7 ? pc::kCells : 0;
  const auto colour = machine.text_memory(0xB800);
  const auto mono = machine.text_memory(0xB000);
  if (!blank_outside(colour, colour_first, colour_last)) std::abort();
  if (!blank_outside(mono, 0, mono_last)) std::abort();
  const pc::Cursor cursor = machine.cursor(page);
  if (cursor.row > 24 || cursor.column > 79) std::abort();
  if (!machine.interrupts_enabled()) std::abort();

  const auto active = mode == 7 ? mono.first(mono_last)
                                : colour.subspan(colour_first, colour_last - colour_first);
  std::copy_n(blank_cells().begin(), active.size(), active.begin());
  return 0;
}
