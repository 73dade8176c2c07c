// A grid's summary, and the summaries kept in a file: each summary's bytes
// appended as it comes, and read back in blocks at their place in it.
#include "analysis/summaries.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "pc/write_all.h"

namespace analysis {
namespace {

constexpr std::size_t kBlock = 64;  // summaries written and read at once: about 40 KB

}  // namespace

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

struct Summaries::File {
  explicit File(int fd) : fd(fd) {}
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() { ::close(fd); }
  const int fd;
};

Summaries::Summaries(std::initializer_list<GridSummary> grids) {
  for (const GridSummary& grid : grids) push_back(grid);
}

Summaries::Summaries(std::size_t count, const GridSummary& grid) {
  for (std::size_t i = 0; i < count; ++i) push_back(grid);
}

Summaries Summaries::in_file(std::filesystem::path directory) {
  Summaries grids;
  grids.directory_ = std::move(directory);
  return grids;
}

Summaries Summaries::in_temporary_file() {
  std::error_code none;
  return in_file(std::filesystem::temp_directory_path(none));  // empty when there is none
}

Summaries::Summaries() = default;
Summaries::Summaries(Summaries&&) noexcept = default;
Summaries& Summaries::operator=(Summaries&&) noexcept = default;
Summaries::~Summaries() = default;

void Summaries::push_back(const GridSummary& grid) {
  last_ = grid;
  in_memory_.push_back(grid);
  if (in_memory_.size() < kBlock || directory_.empty()) return;
  // Made with the first block: a short session makes none, and no process
  // forked before it has it.
  if (!file_) {
    const int fd = ::open(directory_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) return directory_.clear();
    file_ = std::make_unique<File>(fd);
  }
  const std::vector<GridSummary> block(in_memory_.begin(), in_memory_.end());
  // What a failed write left in the file, past the blocks written whole,
  // is never read: those in memory stay there, and the rest join them.
  if (pc::write_all(file_->fd, std::string_view(reinterpret_cast<const char*>(block.data()),
                                                block.size() * sizeof(GridSummary))) != 0)
    return directory_.clear();
  in_file_ += block.size();
  in_memory_.clear();
}

Summaries::Iterator Summaries::begin() const { return Iterator(*this); }

bool Summaries::operator==(const Summaries& other) const {
  if (size() != other.size()) return false;
  Iterator theirs = other.begin();
  for (const GridSummary& grid : *this) {
    if (!(grid == *theirs)) return false;
    ++theirs;
  }
  return true;
}

Summaries::Iterator::Iterator(const Summaries& grids) : grids_(&grids), end_(grids.size()) {
  read();
}

const GridSummary& Summaries::Iterator::operator*() const {
  return at_ < grids_->in_file_ ? block_[at_ - block_start_]
                                : grids_->in_memory_[at_ - grids_->in_file_];
}

Summaries::Iterator& Summaries::Iterator::operator++() {
  ++at_;
  read();
  return *this;
}

void Summaries::Iterator::read() {
  if (at_ >= grids_->in_file_ || at_ < block_start_ + block_.size()) return;
  block_start_ = at_;
  block_.resize(std::min(kBlock, grids_->in_file_ - at_));
  auto* bytes = reinterpret_cast<char*>(block_.data());
  const std::size_t size = block_.size() * sizeof(GridSummary);
  auto offset = static_cast<off_t>(at_ * sizeof(GridSummary));
  for (std::size_t done = 0; done < size;) {
    const ssize_t got = ::pread(grids_->file_->fd, bytes + done, size - done, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0)
      throw std::runtime_error(std::string("the grids' summaries cannot be read back: ") +
                               (got < 0 ? std::strerror(errno) : "their file is cut short"));
    done += static_cast<std::size_t>(got), offset += got;
  }
}

}  // namespace analysis
