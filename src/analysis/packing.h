// A grid and the session's summaries as bytes, so that another process
// forked from this one (one that draws the report's pictures) has them as
// the session does: what one packs, the other unpacks field by field,
// whole. A direct method's name is a pointer into the program, the same in
// a forked process.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "analysis/analysis.h"
#include "analysis/summaries.h"

namespace analysis {

std::string packed(const AnalysedGrid& grid);
// The summaries, handed to `put` a few grids at a time, never held whole.
void pack(const Summaries& grids, const std::function<void(std::string_view)>& put);

// What `packed` and `pack` made; std::runtime_error for bytes that are not
// all of it.
AnalysedGrid unpacked_grid(std::string_view bytes);
Summaries unpacked_summaries(std::string_view bytes);

}  // namespace analysis
