// The coprocessor's pace.
#include "pc/pace.h"

namespace pc {
namespace {

// A paced machine makes up a lag of up to this much (a wait that overslept)
// by waiting less later; a longer one (a program suspended, a busy machine)
// is let go, so that the work never races to catch up.
constexpr auto kLagMadeUp = std::chrono::milliseconds(50);

}  // namespace

std::optional<Instant> Pace::after(double operations) {
  until_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(operations / operations_per_second_));
  const Instant now = std::chrono::steady_clock::now();
  if (now > until_ + kLagMadeUp) until_ = now;
  if (now < until_) return until_;
  return std::nullopt;
}

}  // namespace pc
