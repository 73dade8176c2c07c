// The session's summaries in shared mappings of their own.
#include "analysis/summaries.h"

#include <sys/mman.h>

#include <memory>
#include <new>
#include <utility>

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

Summaries::Summaries(std::size_t count, const GridSummary& summary) {
  for (std::size_t i = 0; i < count; ++i) push_back(summary);
}

Summaries::Summaries(std::initializer_list<GridSummary> summaries) {
  for (const GridSummary& summary : summaries) push_back(summary);
}

Summaries::Summaries(const Summaries& other) {
  for (const GridSummary& summary : other) push_back(summary);
}

Summaries::Summaries(Summaries&& other) noexcept
    : chunks_(std::exchange(other.chunks_, {})), size_(std::exchange(other.size_, 0)) {}

Summaries& Summaries::operator=(Summaries other) noexcept {
  std::swap(chunks_, other.chunks_);
  std::swap(size_, other.size_);
  return *this;
}

Summaries::~Summaries() {
  for (std::size_t i = 0; i < size_; ++i) std::destroy_at(&chunks_[i / kChunk][i % kChunk]);
  for (GridSummary* chunk : chunks_) ::munmap(chunk, kChunkBytes);
}

void Summaries::push_back(const GridSummary& summary) {
  if (size_ == chunks_.size() * kChunk) {
    chunks_.reserve(chunks_.size() + 1);
    void* room =
        ::mmap(nullptr, kChunkBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (room == MAP_FAILED) throw std::bad_alloc();
    chunks_.push_back(static_cast<GridSummary*>(room));
  }
  std::construct_at(&chunks_[size_ / kChunk][size_ % kChunk], summary);
  ++size_;
}

}  // namespace analysis
