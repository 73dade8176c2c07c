// HAS87: the coprocessor probe with the no-wait instructions.
#include "main/has87.h"

#include "pc/machine.h"

namespace varno {
namespace {

// Gives a coprocessor time to finish a no-wait store.
void delay() {
  for (int pass = 5; pass > 0; --pass) asm volatile("" ::: "memory");
}

}  // namespace

bool control_word_answers(std::uint16_t control_word) {
  return (control_word & 0x1F3F) == 0x033F;  // all masks, 64-bit precision, nearest
}

bool status_word_answers(std::uint16_t status_word) {
  return (status_word & 0xB8BF) == 0;  // not busy, stack top 0, no exception
}

std::int16_t HAS87(std::int16_t /*unused*/) {
  pc::Machine& machine = pc::Machine::current();
  machine.fninit();
  std::uint16_t probe = 0;
  machine.fnstcw(probe);
  delay();
  if (!control_word_answers(probe)) return 0;
  machine.fnstsw(probe);
  delay();
  return status_word_answers(probe) ? 1 : 0;
}

}  // namespace varno
