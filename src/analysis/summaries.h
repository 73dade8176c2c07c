// The summaries of a session's grids, in order, which grow with it.
//
// They are kept in memory shared with the drawing processes rather than on
// the heap: the report forks a process for each picture, and a fork copies
// the page tables of all its process's private memory, so that summaries
// on the heap would make every grid's pictures dearer the longer the
// session had run. Shared memory is seen by a forked process, not copied
// into it. A drawing process only reads the summaries (what it wrote, the
// session would see); a copy made anywhere is memory of its own.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <vector>

#include "analysis/analysis.h"
#include "record/record.h"

namespace analysis {

// What the session's files show of a run: its record's figures, how far
// its answer is from the truth and its laws.
struct RunSummary : record::RunRecord, Accuracy, RunLaws {};

// What the session's files show of a grid: its sizes and its three runs'
// figures, the histories, solutions and analysis left out. A session keeps
// one a grid, so that its memory grows with its grids by no more than
// these few figures.
struct GridSummary : record::Grid {
  RunSummary runs[3];
  bool exact_known = false;  // whether the direct solve found the exact solution
  double kappa = 0;          // the interior operator's condition number, by the theory
  std::optional<Discretisation> discretisation;
};

// The summary the session keeps of an analysed grid.
GridSummary summary_of(const AnalysedGrid& grid);

class Summaries {
 public:
  class Iterator {
   public:
    using value_type = GridSummary;
    using difference_type = std::ptrdiff_t;
    using reference = const GridSummary&;
    using pointer = const GridSummary*;
    using iterator_category = std::forward_iterator_tag;

    Iterator() = default;
    Iterator(const Summaries* of, std::size_t at) : of_(of), at_(at) {}
    const GridSummary& operator*() const { return (*of_)[at_]; }
    const GridSummary* operator->() const { return &(*of_)[at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    Iterator operator++(int) {
      const Iterator was = *this;
      ++at_;
      return was;
    }
    bool operator==(const Iterator&) const = default;

   private:
    const Summaries* of_ = nullptr;
    std::size_t at_ = 0;
  };

  Summaries() = default;
  Summaries(std::size_t count, const GridSummary& summary);
  Summaries(std::initializer_list<GridSummary> summaries);
  Summaries(const Summaries& other);
  Summaries(Summaries&& other) noexcept;
  Summaries& operator=(Summaries other) noexcept;
  ~Summaries();

  void push_back(const GridSummary& summary);
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const GridSummary& operator[](std::size_t i) const { return chunks_[i / kChunk][i % kChunk]; }
  const GridSummary& back() const { return (*this)[size_ - 1]; }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size_}; }

 private:
  // The summaries a mapping has room for: many, so that a long session
  // needs few mappings (a fork notes each one); its pages are taken as they
  // are first written.
  static constexpr std::size_t kChunk = 4096;
  static constexpr std::size_t kChunkBytes = kChunk * sizeof(GridSummary);

  std::vector<GridSummary*> chunks_;
  std::size_t size_ = 0;
};

}  // namespace analysis
