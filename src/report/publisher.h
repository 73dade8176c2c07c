// Publishing a report: each finished grid becomes files in the report's
// directory, the grid's own and the session's rewritten, as the list of the
// report's files (contents.h) says. A file that cannot be written is
// remembered, and the session goes on.
#pragma once

#include <string>
#include <vector>

#include "report/contents.h"
#include "report/files.h"
#include "report/json.h"
#include "report/record.h"

namespace report {

class Publisher {
 public:
  Publisher(Directory directory, SessionFacts facts);

  // Adds the grid to the session and writes the files due at its end.
  void publish(GridRecord grid);

  // Each file that could not be written, with the reason, one a line.
  const std::vector<std::string>& failures() const { return failures_; }
  const std::vector<GridRecord>& grids() const { return grids_; }

 private:
  std::string content(Content content, const GridRecord& grid) const;
  void write(const std::string& name, const std::string& content);

  Directory directory_;
  SessionFacts facts_;
  std::vector<GridRecord> grids_;
  std::vector<std::string> failures_;
};

}  // namespace report
