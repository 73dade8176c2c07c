// PUTTXT and CLRLIN on arbitrary marked texts, cursor positions, modes and
// pages: only cells of the active page change, and the cursor stays on the
// screen.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "console/screen.h"
#include "pc/machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  pc::Machine machine;
  pc::Machine::Use use(machine);
  const std::uint8_t modes[] = {2, 3, 7, 1};
  const std::uint8_t mode = modes[data[0] & 3], page = (data[0] >> 2) & 7;
  machine.set_video_mode(mode, page);
  machine.set_cursor(page, data[1], data[2]);
  const bool clear_row = data[3] & 1;
  // The text with both of its markers appended, so that it always ends.
  std::vector<char> text(data + 4, data + size);
  const char end_of_text = text.size() >= 3 && text[0] == '_' ? text[1] : '_';
  const char end_of_line = text.size() >= 3 && text[0] == '_' ? text[2] : '<';
  text.push_back(end_of_text);
  text.push_back(end_of_line);
  if (text[0] == '_' && text.size() < 5) text.insert(text.end(), {'_', '_'});

  const std::vector<pc::Cell> colour_before(machine.text_memory(0xB800).begin(),
                                            machine.text_memory(0xB800).end());
  const std::vector<pc::Cell> mono_before(machine.text_memory(0xB000).begin(),
                                          machine.text_memory(0xB000).end());
  if (clear_row) console::CLRLIN();
  console::PUTTXT(text.data());

  const bool usable = mode == 7 || ((mode == 2 || mode == 3) && page < 4);
  const auto colour = machine.text_memory(0xB800);
  const auto mono = machine.text_memory(0xB000);
  for (std::size_t i = 0; i < colour.size(); ++i) {
    const bool on_active_page = usable && mode != 7 && i / 2048 == page && i % 2048 < 2000;
    if (!on_active_page && colour[i] != colour_before[i]) std::abort();
  }
  for (std::size_t i = 0; i < mono.size(); ++i) {
    const bool on_active_page = usable && mode == 7 && i < 2000;
    if (!on_active_page && mono[i] != mono_before[i]) std::abort();
  }
  const pc::Cursor cursor = machine.cursor(page);
  if (cursor.row > 24 || cursor.column > 79) std::abort();
  if (!machine.interrupts_enabled()) std::abort();
  return 0;
}
