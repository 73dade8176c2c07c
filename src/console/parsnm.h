// The number-line parser for typed lines.
#pragma once

#include <cstdint>

namespace console {

// Reads up to NMAX values from the first `length` characters of `text` into
// values[0..NMAX-1], which start at 0.0. IERR is 0 when the line is accepted,
// 1 otherwise; NUSED is the number of characters consumed (0 when NMAX or
// the length lies outside 1 to 255).
//
// line:   [sep] item { blanks [sep] item }      sep: one of , : = #
// item:   [n*] number | empty (between commas)
// number: [sign] [blanks] digits [. digits] [E|e [sign] digits<=38]
void PARSNM(const char* text, std::int16_t length, std::int16_t& NUSED, float* values,
            std::int16_t NMAX, std::int16_t& IERR);

}  // namespace console
