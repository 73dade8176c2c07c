// The coprocessor probe.
#pragma once

#include <cstdint>

namespace varno {

// 1 when a coprocessor of the 8087 family answers the no-wait probe, else 0.
// Leaves the coprocessor initialised: exceptions masked, 64-bit significand,
// rounding to nearest.
std::int16_t HAS87(std::int16_t unused);

// The probe's two decisions on the words the coprocessor stored.
bool control_word_answers(std::uint16_t control_word);
bool status_word_answers(std::uint16_t status_word);

}  // namespace varno
