// Packing: every field in turn, the same routine naming them for both ways.
#include "analysis/packing.h"

#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace analysis {
namespace {

// Writes and reads a grid's analysis and the summaries as a flat run of raw bytes, with no tags or
// field names. Packer appends to a string and Unpacker consumes a view from the front, and both
// are called the same way. The *_fields templates take either one, so a single list of fields sets
// the order for both directions. A vector is preceded by its element count. Unpacker throws when
// the bytes run out.
class Packer {
 public:
  explicit Packer(std::string& bytes) : bytes_(bytes) {}
  template <typename T>
    requires std::is_trivially_copyable_v<T>
  void operator()(const T& value) {
    bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  template <typename T>
    requires std::is_trivially_copyable_v<T>
  void operator()(const std::vector<T>& values) {
    (*this)(values.size());
    if (!values.empty())
      bytes_.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
  }
  // A vector of parts with fields of their own, each packed by `fields`.
  template <typename T, typename Fields>
  void each(const std::vector<T>& values, Fields fields) {
    (*this)(values.size());
    // `fields` gets the packer itself, so parts may hold vectors or further parts.
    for (const T& value : values) fields(*this, value);
  }

 private:
  // The caller's string, which must outlive the packer; pack() empties it between pieces while the
  // packer goes on appending.
  std::string& bytes_;
};

class Unpacker {
 public:
  explicit Unpacker(std::string_view bytes) : bytes_(bytes) {}
  template <typename T>
    requires std::is_trivially_copyable_v<T>
  void operator()(T& value) {
    take(&value, sizeof value);
  }
  template <typename T>
    requires std::is_trivially_copyable_v<T>
  void operator()(std::vector<T>& values) {
    // Read with the same type that values.size() has when packing, so the widths agree.
    std::size_t size = 0;
    (*this)(size);
    // Dividing avoids the overflow that size * sizeof(T) could have. With 20 bytes left and 8-byte
    // elements, a count above 2 is refused before anything is allocated.
    if (size > bytes_.size() / sizeof(T)) throw std::runtime_error("packed data cut short");
    values.resize(size);
    take(values.data(), size * sizeof(T));
  }
  template <typename T, typename Fields>
  void each(std::vector<T>& values, Fields fields) {
    std::size_t size = 0;
    (*this)(size);
    // Parts vary in size, so this only bounds the resize by the bytes left; a shortage inside a
    // part is caught by take().
    if (size > bytes_.size()) throw std::runtime_error("packed data cut short");  // a byte each
    values.resize(size);
    for (T& value : values) fields(*this, value);
  }
  bool done() const { return bytes_.empty(); }

 private:
  void take(void* to, std::size_t size) {
    if (size == 0) return;  // an empty vector's data may be null
    if (size > bytes_.size()) throw std::runtime_error("packed data cut short");
    // memcpy because a value may start at any offset in the bytes, aligned for its type or not.
    std::memcpy(to, bytes_.data(), size);
    bytes_.remove_prefix(size);
  }
  // A view, not a copy: the bytes must stay alive until unpacking is done.
  std::string_view bytes_;
};

// Each routine below names the fields of its part once, for both ways: G is
// the part, const to pack it.
template <typename Io, typename G>
void grid_fields(Io& io, G& grid) {
  io(grid.number), io(grid.nx), io(grid.ny);
}

template <typename Io, typename R>
void run_fields(Io& io, R& run) {
  io(run.solver), io(run.ifail), io(run.err0), io(run.errn), io(run.reduction);
  io(run.seconds_shown), io(run.seconds), io(run.iterations);
}

template <typename Io, typename A>
void accuracy_fields(Io& io, A& accuracy) {
  io(accuracy.max_error), io(accuracy.rms_error), io(accuracy.residual);
}

template <typename Io, typename L>
void laws_fields(Io& io, L& laws) {
  io(laws.to_true_reduction), io(laws.asymptotic), io(laws.timing), io(laws.estimated_error);
}

template <typename Io, typename M>
void modes_fields(Io& io, M& modes) {
  io(modes.iteration), io(modes.share_11), io(modes.share_smooth), io(modes.share_rough);
  io(modes.top), io(modes.error), io(modes.energy);
}

template <typename Io, typename G>
void analysed_fields(Io& io, G& grid) {
  // auto& takes on the constness of `grid`, so the same body reads fields when packing and fills
  // them when unpacking.
  auto& record = grid.record;
  grid_fields(io, record);
  // No count is written for the runs, histories and solutions, so both ends must hold the same
  // number of each.
  for (auto& run : record.runs) run_fields(io, run);
  for (auto& history : record.histories) io(history);
  for (auto& solution : record.solutions) io(solution);
  auto& analysis = grid.analysis;
  io(analysis.exact), io(analysis.exact_seconds), io(analysis.theory);
  io(analysis.direct), io(analysis.exact_best);
  for (auto& run : analysis.runs) {
    accuracy_fields(io, run);
    laws_fields(io, run);
    io(run.replay_matches), io(run.true_error_history), io(run.energy_error_history);
    io(run.residual_history), io(run.predicted_factor), io(run.observed_factor);
    io(run.to_reach), io(run.continued.start_error), io(run.continued.true_error);
    io(run.continued.end), io(run.alpha), io(run.beta), io(run.ritz_min), io(run.ritz_max);
    // The elements are vectors themselves, which are not trivially copyable, so the plain vector
    // overload does not accept them; each one is packed with its own count.
    io.each(run.ritz_values, [](Io& part, auto& values) { part(values); });
    io(run.kappa_estimate), io(run.energy_bound_holds);
    io.each(run.modes, [](Io& part, auto& modes) { modes_fields(part, modes); });
    io(run.below_discretisation_max), io(run.below_discretisation_rms);
  }
  io(analysis.omega_sweep), io(analysis.omega_best_measured), io(analysis.omega_best_stopping_test);
  io(analysis.omega_optimal_run), io(analysis.continuous), io(analysis.discretisation);
}

template <typename Io, typename S>
void summary_fields(Io& io, S& summary) {
  grid_fields(io, summary);
  for (auto& run : summary.runs) run_fields(io, run), accuracy_fields(io, run), laws_fields(io, run);
  io(summary.exact_known), io(summary.kappa), io(summary.discretisation);
}

}  // namespace

std::string packed(const AnalysedGrid& grid) {
  std::string bytes;
  Packer packer(bytes);
  analysed_fields(packer, grid);
  return bytes;
}

void pack(const Summaries& grids, const std::function<void(std::string_view)>& put) {
  constexpr std::size_t kAtOnce = 64;  // about 30 KB a piece
  std::string bytes;
  Packer packer(bytes);
  std::size_t count = 0;
  for (const GridSummary& grid : grids) {
    summary_fields(packer, grid);
    // 150 grids go out as pieces of 64, 64 and 22, and no grids means no call. A piece ends
    // between grids, never inside one. `put` must use or copy its view before returning, as the
    // string is cleared right after.
    if (++count % kAtOnce == 0 || count == grids.size()) put(bytes), bytes.clear();
  }
}

AnalysedGrid unpacked_grid(std::string_view bytes) {
  AnalysedGrid grid;
  Unpacker unpacker(bytes);
  analysed_fields(unpacker, grid);
  // Bytes left over mean that the input is not exactly one packed grid.
  if (!unpacker.done()) throw std::runtime_error("packed data too long");
  return grid;
}

Summaries unpacked_summaries(std::string_view bytes) {
  Summaries grids;
  // No count of grids is stored: reading goes on until the bytes are used up, so the pieces from
  // pack() must be joined in order first, or unpacked one by one. Empty input gives no summaries.
  for (Unpacker unpacker(bytes); !unpacker.done();) {
    GridSummary grid;
    summary_fields(unpacker, grid);
    grids.push_back(grid);
  }
  return grids;
}

}  // namespace analysis
