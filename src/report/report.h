// The report of a session (varno --report DIR): a recorder observes the
// runs, and as soon as a grid's three runs have ended the grid's system is
// solved directly, the grid is analysed and the publisher writes the files
// due; at the end the session's files are brought up to date. A part of
// the report that cannot be made (for want of memory, say) is one of its
// failures, and the session goes on. The entry the main routine calls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "analysis/summaries.h"
#include "record/facts.h"
#include "record/recorder.h"
#include "report/files.h"
#include "report/publisher.h"
#include "solvers/observer.h"

namespace report {

class Report {
 public:
  // A report into a directory claimed for the session (files.h); `ending`,
  // when given, tells that the session is ending (a signal has come), so
  // that it waits for no picture. Made before the session's first thread:
  // its drawing processes start here.
  Report(Directory directory, record::SessionFacts facts, std::function<bool()> ending = {});
  Report(const Report&) = delete;  // the recorder hands its grids to this one
  Report& operator=(const Report&) = delete;

  // What to install as the runs' observer.
  solvers::Observer& observer() { return recorder_; }
  // Brings the session's files up to date: the session's last step,
  // however it ends.
  void finish();

  std::vector<std::string> failures() const { return publisher_.failures(); }
  const analysis::Summaries& grids() const { return publisher_.grids(); }

 private:
  // Makes `part` of the report; its failure named.
  void attempt(const std::string& part, const std::function<void()>& make);

  Publisher publisher_;
  record::Recorder recorder_;
};

}  // namespace report
