// GETKEY and KEYHIT over the BIOS keyboard service.
#include "console/keys.h"

#include "pc/machine.h"

namespace console {

void GETKEY(std::uint8_t& key) {
  pc::Machine& machine = pc::Machine::current();
  std::uint8_t code = machine.wait_key();
  if (code >= 0x61 && code <= 0x7A) code -= 0x20;
  key = code;
  machine.teletype(key, machine.video_mode().page);
}

std::int16_t KEYHIT(const std::int16_t& /*unused*/) {
  pc::Machine& machine = pc::Machine::current();
  if (!machine.key_waiting()) return 0;
  machine.wait_key();
  return 1;
}

}  // namespace console
