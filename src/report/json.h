// The report's JSON documents.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/record.h"
#include "report/summaries.h"

namespace report {

// Text from outside the program (a processor's name, say) as valid UTF-8:
// each byte that is no part of a character becomes U+FFFD.
std::string valid_utf8(const std::string& text);

// A single-precision value as a JSON number that reads back, rounded to
// single precision, to the same bits; null when it is not finite.
nlohmann::ordered_json single(float value);

// A double as a JSON number; null when it is unknown or not finite.
nlohmann::ordered_json number(std::optional<double> value);

// A document as its file's text: one space an indent, and text that is no
// UTF-8 (a processor's name, say) made valid rather than refused.
std::string json_text(const nlohmann::ordered_json& document);

// One grid's file: the grid, the settings of its runs, its three runs with
// their histories, and the three solutions as NY rows of NX values.
nlohmann::ordered_json grid_document(const GridRecord& grid);

struct SessionFacts {
  std::string version, started, processor;
  // How the program was built, since the seconds depend on it: the compiler
  // and its version, the build type and the compiler's flags.
  std::string compiler, build_type, flags;
};

// session.json: the facts of the session, the exponents of the scaling
// picture's power laws (scaling.h), and each grid so far, without settings,
// histories and solutions, with the name of the grid's file. Handed to
// `put` a grid at a time, as json_text would write the whole document.
void session_json(const SessionFacts& facts, const Summaries& grids,
                  const std::function<void(std::string_view)>& put);

}  // namespace report
