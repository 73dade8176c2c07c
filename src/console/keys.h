// Single keys through the BIOS keyboard service: GETKEY waits for one and
// echoes it, KEYHIT polls and discards one.
#pragma once

#include <cstdint>

namespace console {

// Waits for a key, folds a to z to upper case, stores it in `key` and echoes
// it by teletype on the active page.
void GETKEY(std::uint8_t& key);

// 1 when a key was waiting (it is taken and discarded), else 0.
std::int16_t KEYHIT(const std::int16_t& unused);

}  // namespace console
