// study.json: every run of the report's studies with its grid, the facts
// of each study, the exponents of the scaling pictures' power laws and the
// speed-ups; and the same document read back, so that a study merges its
// runs into a report that an earlier one began.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "study/results.h"

namespace study {

nlohmann::ordered_json study_document(const StudyRecord& record);

// The record that `text` holds, or the reason it holds none (it is no
// study.json of this program's).
std::variant<StudyRecord, std::string> read_study(const std::string& text);

}  // namespace study
