// The summaries of a session's grids, in order, which grow with it: one a
// grid. A session keeps them in a file of their own, not in its memory, and
// reads them back a few at a time, so that its memory does not grow with
// its grids.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "analysis/analysis.h"
#include "record/record.h"

namespace analysis {

// What the session's files show of a run: its record's figures, how far
// its answer is from the truth and its laws.
struct RunSummary : record::RunRecord, Accuracy, RunLaws {
  bool operator==(const RunSummary&) const = default;
};

// What the session's files show of a grid: its sizes and its three runs'
// figures, the histories, solutions and analysis left out. Its few figures
// are all of it: no memory of its own, its bytes copied whole.
struct GridSummary : record::Grid {
  RunSummary runs[3];
  bool exact_known = false;  // whether the direct solve found the exact solution
  double kappa = 0;          // the interior operator's condition number, by the theory
  std::optional<Discretisation> discretisation;
  bool operator==(const GridSummary&) const = default;
};

// The summary the session keeps of an analysed grid.
GridSummary summary_of(const AnalysedGrid& grid);

// Summaries in the order they came, read in that order. Those of a session
// go to an unnamed file of their own in a directory (gone with its
// descriptor, even when the session is killed), a block of a few at a time,
// and are read back through a buffer of a block. When the file cannot be
// made, or a write to it fails (on a full disk), those written stay where
// they are and the rest are kept in memory: none is lost and the session
// goes on, its memory growing with its grids from then on. A read that
// fails throws std::runtime_error.
class Summaries {
 public:
  class Iterator;

  // In memory, as a test or a drawing worker has them.
  Summaries();
  Summaries(std::initializer_list<GridSummary> grids);
  Summaries(std::size_t count, const GridSummary& grid);
  // In a file in `directory`.
  static Summaries in_file(std::filesystem::path directory);
  // In a file in the system's temporary directory ($TMPDIR, or /tmp).
  static Summaries in_temporary_file();

  Summaries(Summaries&&) noexcept;
  Summaries& operator=(Summaries&&) noexcept;
  ~Summaries();

  void push_back(const GridSummary& grid);
  std::size_t size() const { return in_file_ + in_memory_.size(); }
  bool empty() const { return size() == 0; }
  const GridSummary& back() const { return last_; }
  // From the first; each summary read once as the iterator comes to it.
  Iterator begin() const;
  std::default_sentinel_t end() const { return {}; }

  bool operator==(const Summaries& other) const;

 private:
  struct File;
  // Where the file is made; none once it cannot be written.
  std::filesystem::path directory_;
  std::unique_ptr<File> file_;  // once made, read as long as the summaries are
  std::size_t in_file_ = 0;     // the first ones, in the file
  std::deque<GridSummary> in_memory_;  // the rest
  GridSummary last_;
};

class Summaries::Iterator {
 public:
  using value_type = GridSummary;
  using difference_type = std::ptrdiff_t;

  const GridSummary& operator*() const;
  const GridSummary* operator->() const { return &**this; }
  Iterator& operator++();
  void operator++(int) { ++*this; }
  bool operator==(std::default_sentinel_t) const { return at_ == end_; }

 private:
  friend class Summaries;
  explicit Iterator(const Summaries& grids);
  // Reads the block of the file's summaries from `at_` when `at_` is past
  // the one read.
  void read();

  const Summaries* grids_;
  std::size_t at_ = 0, end_ = 0;
  std::vector<GridSummary> block_;  // the file's summaries from block_start_
  std::size_t block_start_ = 0;
};

}  // namespace analysis
