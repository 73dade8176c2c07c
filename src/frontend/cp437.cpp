/*
 * Translates between character codes and UTF-8 glyphs through one table whose index is the code,
 * so the order of its entries must not change. Code to glyph is a plain lookup; the way back
 * returns printable ASCII unchanged, and otherwise encodes the character as UTF-8 and searches the
 * upper half of the same table.
 */
#include "frontend/cp437.h"

#include <array>

namespace frontend {
namespace {

// Glyphs of codes 00h to FFh in UTF-8.
constexpr std::array<std::string_view, 256> kGlyphs = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•",
    "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨",
    "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
    " ", "!", "\"", "#", "$", "%", "&", "'",
    "(", ")", "*", "+", ",", "-", ".", "/",
    "0", "1", "2", "3", "4", "5", "6", "7",
    "8", "9", ":", ";", "<", "=", ">", "?",
    "@", "A", "B", "C", "D", "E", "F", "G",
    "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z", "[", "\\", "]", "^", "_",
    "`", "a", "b", "c", "d", "e", "f", "g",
    "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w",
    "x", "y", "z", "{", "|", "}", "~", "⌂",
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç",
    "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù",
    "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º",
    "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖",
    "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟",
    "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫",
    "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ",
    "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈",
    "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00a0",
};

}  // namespace

// The view points into string literals, so it stays valid for the whole run.
std::string_view cp437_glyph(std::uint8_t code) { return kGlyphs[code]; }

std::uint8_t cp437_code(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return static_cast<std::uint8_t>(character);
  char utf8[4];
  std::size_t length = 0;
  // Two-byte form: U+00E9 becomes C3 A9, found at 82h. Control characters also come this way and
  // match no entry.
  if (character < 0x800) {
    utf8[length++] = static_cast<char>(0xC0 | (character >> 6));
  } else if (character < 0x10000) {
    utf8[length++] = static_cast<char>(0xE0 | (character >> 12));
    utf8[length++] = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
  } else {
    // Every glyph in the table takes at most three bytes, so a longer character cannot match.
    return 0;
  }
  utf8[length++] = static_cast<char>(0x80 | (character & 0x3F));
  const std::string_view wanted(utf8, length);
  // Starting at 80h leaves out the symbols of 01h to 1Fh and 7Fh, which therefore give 0.
  for (int code = 0x80; code < 0x100; ++code)
    if (kGlyphs[code] == wanted) return static_cast<std::uint8_t>(code);
  return 0;
}

}  // namespace frontend
