// The report's failures, a line per cause and grid.
#include "report/failures.h"

#include <iterator>
#include <set>

namespace report {

// Keeps the latest failure of each file in an ordered map and words them by grid and cause. Files
// sort by grid and then place, so a grid's files are neighbours, and kSession, the largest value,
// puts the session's last. Two failures share a cause when their lines are equal once each has
// lost its own path.
void Failures::failed(File file, std::string of, std::string path, std::string line) {
  files_.insert_or_assign(file, Failure{std::move(of), std::move(path), std::move(line)});
}

std::string Failures::Failure::cause() const {
  std::string rest = line;
  if (const std::size_t at = rest.find(path); at != std::string::npos) rest.erase(at, path.size());
  return rest;
}

std::vector<std::string> Failures::lines() const {
  std::vector<std::string> lines = others_;
  for (auto grid = files_.begin(); grid != files_.end();) {
    auto next = grid;
    while (next != files_.end() && next->first.grid == grid->first.grid) ++next;
    std::set<std::string> told;
    for (auto first = grid; first != next; ++first) {
      const Failure& failure = first->second;
      const std::string cause = failure.cause();
      // The first file with this cause has already counted this one.
      if (!told.insert(cause).second) continue;
      std::size_t more = 0;
      for (auto other = std::next(first); other != next; ++other)
        if (other->second.cause() == cause) ++more;
      std::string line = failure.line;
      const std::size_t at = line.find(failure.path);
      const char* files = more == 1 ? " more file of " : " more files of ";
      // With two more files, "cannot write P: full" becomes "cannot write P and 2 more files of
      // 002-4x4: full"; a line that lacks its path stays unchanged.
      if (more > 0 && at != std::string::npos)
        line.insert(at + failure.path.size(), " and " + std::to_string(more) + files + failure.of);
      lines.push_back(std::move(line));
    }
    grid = next;
  }
  return lines;
}

}  // namespace report
