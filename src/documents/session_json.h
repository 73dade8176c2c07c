// session.json: the session's document.
#pragma once

#include <functional>
#include <string_view>

#include "analysis/summaries.h"
#include "record/facts.h"

namespace documents {

// The facts of the session, the exponents of the scaling picture's power
// laws (analysis/scaling.h), and each grid so far with its runs' figures
// and the name of the grid's file. Handed to `put` a grid at a time, as
// json_text would write the whole document.
void session_json(const record::SessionFacts& facts, const analysis::Summaries& grids,
                  const std::function<void(std::string_view)>& put);

}  // namespace documents
