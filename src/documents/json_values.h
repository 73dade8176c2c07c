// The report's third layer: what is written as text, the JSON documents,
// the CSV and the pages, from a grid's record and analysis. A writer never
// computes a figure. This file: values as the JSON documents write them.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace documents {

// Text from outside the program (a processor's name, say) as valid UTF-8:
// each byte that is no part of a character becomes U+FFFD.
std::string valid_utf8(const std::string& text);

// A single-precision value as a JSON number that reads back, rounded to
// single precision, to the same bits; null when it is not finite.
nlohmann::ordered_json single(float value);

// A double as a JSON number; null when it is unknown or not finite.
nlohmann::ordered_json number(std::optional<double> value);

// A document as its file's text: one space an indent, or all on one line,
// and text that is no UTF-8 (a processor's name, say) made valid rather
// than refused. Every control character is escaped, DEL and the C1 set
// (U+0080 to U+009F) too, which JSON allows raw, so that a terminal that
// shows the file acts on none.
enum class Layout { kIndented, kOneLine };
std::string json_text(const nlohmann::ordered_json& document, Layout layout = Layout::kIndented);

}  // namespace documents
