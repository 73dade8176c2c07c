// Code page 437: the glyphs of the PC's character codes.
#pragma once

#include <cstdint>
#include <string_view>

namespace frontend {

// The Unicode code point of a character code's glyph; 00h and 20h are blanks.
char32_t cp437_code_point(std::uint8_t code);

// The same glyph in UTF-8.
std::string_view cp437_glyph(std::uint8_t code);

// The character code of a Unicode character, 0 when code page 437 has none.
std::uint8_t cp437_code(char32_t character);

}  // namespace frontend
