// The study's report: a directory claimed before any run starts (a study
// already there is read then, to be merged with), and its files written
// once the runs are done, the pictures each in a drawing process of its
// own. Only the first process of the run does any of this.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/files.h"
#include "study/results.h"

namespace study {

class StudyReport {
 public:
  // Claims the directory and reads the study in it; the refusal when the
  // directory is refused or holds a study.json that is not a study's.
  static std::variant<StudyReport, std::string> open(const std::string& path);

  // Writes study.json with the new study's grids so far merged in, so that
  // a study ended before its last grid keeps what it measured; the line
  // that says why it could not be written.
  std::optional<std::string> keep(const StudyFacts& facts, const std::vector<GridResult>& grids) const;
  // Merges the new study's grids and writes every file; the line of each
  // file that could not be written, empty when all were.
  std::vector<std::string> write(StudyFacts facts, std::vector<GridResult> grids);

  const std::string& path() const { return directory_.path(); }

 private:
  StudyReport(report::Directory directory, StudyRecord record)
      : directory_(std::move(directory)), record_(std::move(record)) {}
  std::optional<std::string> write_data(const StudyRecord& record) const;

  report::Directory directory_;
  StudyRecord record_;
};

}  // namespace study
