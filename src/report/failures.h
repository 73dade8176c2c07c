// What of the report could not be made, as standard error tells it when
// the session ends. A file is named once, by its last attempt (a file
// written again, as the session's are, takes its failure back when it is
// written), and the files of one grid, or the session's own, that failed
// for one cause share a line: the first of them named, the others counted.
// The lines come in the order of the grids, the session's files last, and
// within each in the order of the report's files, so that they are the
// same however the drawing processes happened to end.
#pragma once

#include <compare>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace report {

class Failures {
 public:
  // A file, by the grid it is of and its place in the list of the report's
  // files.
  struct File {
    std::size_t grid;  // the grid's number; kSession for the session's files
    std::size_t place;
    auto operator<=>(const File&) const = default;
  };
  static constexpr std::size_t kSession = static_cast<std::size_t>(-1);

  // `file` could not be made or written: `line` says so, naming it by
  // `path`; `of` names its grid ("002-4x4") or "the session".
  void failed(File file, std::string of, std::string path, std::string line);
  // `file` is written after all.
  void written(File file) { files_.erase(file); }
  // Another part of the report that could not be made, a line of its own.
  void add(std::string line) { others_.push_back(std::move(line)); }

  bool empty() const { return files_.empty() && others_.empty(); }
  // The other parts' lines, then the files'.
  std::vector<std::string> lines() const;

 private:
  struct Failure {
    std::string of, path, line;
    std::string cause() const;  // the line without the file's path
  };
  std::map<File, Failure> files_;
  std::vector<std::string> others_;
};

}  // namespace report
