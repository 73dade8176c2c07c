// Runs off the screen, and side by side.
#include "analysis/off_screen.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <utility>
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

// A helper thread's stack. The runs keep their data on the heap, and a small
// stack of a fixed size keeps the address space that the helpers take
// (which a limit such as ulimit -v counts) from growing with the number of
// processors, as the system's default of 8 MB a thread would.
constexpr std::size_t kHelperStack = 256 * 1024;

// Threads that run `work`, as many as can be had up to `count`; joined when
// this goes.
class Helpers {
 public:
  Helpers(std::size_t count, std::function<void()> work) : work_(std::move(work)) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return;
    pthread_attr_setstacksize(&attributes, kHelperStack);
    for (pthread_t thread; threads_.size() < count; threads_.push_back(thread))
      if (pthread_create(&thread, &attributes, run, this) != 0) break;  // the others share it
    pthread_attr_destroy(&attributes);
  }
  ~Helpers() {
    for (pthread_t thread : threads_) pthread_join(thread, nullptr);
  }
  Helpers(const Helpers&) = delete;
  Helpers& operator=(const Helpers&) = delete;

 private:
  static void* run(void* helpers) {
    static_cast<Helpers*>(helpers)->work_();
    return nullptr;
  }
  const std::function<void()> work_;
  std::vector<pthread_t> threads_;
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
    const Helpers helpers(threads > 0 ? threads - 1 : 0, work);
    work();
  }  // the helpers end here
  if (failure) std::rethrow_exception(failure);
}

void run_longest_first(std::vector<std::pair<std::size_t, std::function<void()>>> work) {
  std::ranges::stable_sort(work, std::greater{}, &decltype(work)::value_type::first);
  std::vector<std::function<void()>> tasks;
  for (auto& [iterations, task] : work) tasks.push_back(std::move(task));
  run_side_by_side(tasks);
}

}  // namespace analysis
