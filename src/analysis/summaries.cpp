// A grid's summary.
#include "analysis/summaries.h"

namespace analysis {

GridSummary summary_of(const AnalysedGrid& grid) {
  GridSummary summary;
  static_cast<record::Grid&>(summary) = grid.record;
  for (int s = 0; s < 3; ++s)
    summary.runs[s] = {grid.record.runs[s], grid.analysis.runs[s], grid.analysis.runs[s]};
  summary.exact_known = grid.exact_known();
  summary.kappa = grid.analysis.theory.kappa;
  summary.discretisation = grid.analysis.discretisation;
  return summary;
}

}  // namespace analysis
