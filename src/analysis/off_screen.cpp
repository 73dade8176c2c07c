// Runs off the screen, and side by side.
#include "analysis/off_screen.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "analysis/processors.h"
#include "pc/machine.h"
#include "solvers/observer.h"

namespace analysis {
namespace {

// The observer of a run off the screen: it counts the error measures, hands
// them and the steps on, and types a key on the run's own machine when the
// run has made as many measures as it may.
class Watcher : public solvers::Observer {
 public:
  Watcher(const Watch& watch, pc::Machine& machine) : watch_(watch), machine_(machine) {
    if (watch_.measures_at_most == 0) machine_.type_key(' ');
  }
  std::size_t measures() const { return measures_; }

  void run_starting(solvers::Solver, int) override {}
  void error_measured(float ERRN) override {
    if (watch_.measured) watch_.measured(ERRN);
    if (++measures_ == watch_.measures_at_most) machine_.type_key(' ');
  }
  void step_taken(float ALPHA, float BETA) override {
    if (watch_.stepped) watch_.stepped(ALPHA, BETA);
  }
  void run_ended(int, float, float, float, float) override {}
  void grid_ended(const solvers::BandView&, const float*, const float*, const float*) override {}

 private:
  const Watch& watch_;
  pc::Machine& machine_;
  std::size_t measures_ = 0;
};

}  // namespace

std::size_t run_off_screen(const Watch& watch,
                           const std::function<void(console::Line& LINE)>& solve) {
  pc::Machine machine;  // no front end: nothing shown, no key but the watcher's
  const pc::Machine::Use use(machine);
  Watcher watcher(watch, machine);
  const solvers::Observing observing(&watcher);
  console::Line LINE{};
  solve(LINE);
  return watcher.measures();
}

void run_side_by_side(std::span<const std::function<void()>> tasks) {
  std::atomic<std::size_t> next{0};
  std::mutex failing;
  std::exception_ptr failure;
  auto work = [&] {
    for (std::size_t task; (task = next++) < tasks.size();) {
      try {
        tasks[task]();
      } catch (...) {
        const std::lock_guard lock(failing);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  const std::size_t threads = std::min(tasks.size(), usable_processors());
  {
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < threads; ++t) {
      try {
        helpers.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // no more threads to be had: the ones running share the rest
      }
    }
    work();
  }  // the helpers end here
  if (failure) std::rethrow_exception(failure);
}

}  // namespace analysis
