// Runs off the screen, and side by side.
#include "analysis/off_screen.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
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

namespace {

// A helper thread's stack. The runs keep their data on the heap, and a small
// stack of a fixed size keeps the address space that the helpers take
// (which a limit such as ulimit -v counts) from growing with the number of
// processors, as the system's default of 8 MB a thread would.
constexpr std::size_t kHelperStack = 256 * 1024;

// The helpers that run tasks beside the calling thread: threads started as
// the first tasks need them and kept for the process, each waiting for the
// next tasks between calls, so that a grid's analysis starts none (the
// threads started and ended, their stacks mapped and unmapped, for each
// call took most of its system time). Made once and never ended: a
// process that ends leaves them waiting.
class Helpers {
 public:
  static Helpers& of_process() {
    static Helpers& helpers = *new Helpers;
    return helpers;
  }

  // Runs each task once on this thread and up to `wanted` helpers; on this
  // thread alone while they are busy with another call (a task's own tasks,
  // say).
  void run(std::span<const std::function<void()>> tasks, std::size_t wanted) {
    std::unique_lock call(calling_, std::try_to_lock);
    if (!call.owns_lock()) return run_here(tasks);
    if (threads_.size() < wanted) start(wanted);
    // As many helpers as the call wants take part, each with a ticket.
    const std::size_t taking_part = std::min(wanted, threads_.size());
    {
      const std::lock_guard lock(mutex_);
      tasks_ = tasks;
      next_ = 0;
      failure_ = nullptr;
      tickets_ = taking_part;
      finished_ = 0;
      ++round_;
    }
    // All are woken, those without a ticket to sleep again: this C library's
    // notify_one can lose a wakeup (glibc's bug 25847), which left a helper
    // asleep and its ticket untaken.
    wake_.notify_all();
    work();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return finished_ == taking_part; });
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  void serve() {
    std::size_t seen = started_in_;  // the round before the one it was started for
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return round_ != seen; });
        seen = round_;
        if (tickets_ == 0) continue;  // woken, but not wanted this round
        --tickets_;
      }
      work();
      {
        const std::lock_guard lock(mutex_);
        ++finished_;
      }
      done_.notify_all();  // not notify_one, as above
    }
  }

  // More helpers, as many as can be had up to `wanted`: the ones there
  // share the tasks.
  void start(std::size_t wanted) {
    started_in_ = round_;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return;
    pthread_attr_setstacksize(&attributes, kHelperStack);
    for (pthread_t thread; threads_.size() < wanted; threads_.push_back(thread))
      if (pthread_create(&thread, &attributes, serve, this) != 0) break;
    pthread_attr_destroy(&attributes);
  }

  static void* serve(void* helpers) {
    static_cast<Helpers*>(helpers)->serve();
    return nullptr;
  }

  static void run_here(std::span<const std::function<void()>> tasks) {
    std::exception_ptr failure;
    for (const auto& task : tasks) {
      try {
        task();
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
    }
    if (failure) std::rethrow_exception(failure);
  }

  void work() {
    for (std::size_t task; (task = next_++) < tasks_.size();) {
      try {
        tasks_[task]();
      } catch (...) {
        const std::lock_guard lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
      }
    }
  }

  std::mutex calling_;  // one call at a time
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<pthread_t> threads_;
  std::span<const std::function<void()>> tasks_;
  std::atomic<std::size_t> next_{0};
  std::size_t round_ = 0, tickets_ = 0, finished_ = 0;
  std::size_t started_in_ = 0;  // the round before the one the newest helpers started for
  std::exception_ptr failure_;
};

}  // namespace

void run_side_by_side(std::span<const std::function<void()>> tasks) {
  const std::size_t threads = std::min(tasks.size(), usable_processors());
  Helpers::of_process().run(tasks, threads - 1);
}

void run_longest_first(std::vector<std::pair<std::size_t, std::function<void()>>> work) {
  std::ranges::stable_sort(work, std::greater{}, &decltype(work)::value_type::first);
  std::vector<std::function<void()>> tasks;
  for (auto& [iterations, task] : work) tasks.push_back(std::move(task));
  run_side_by_side(tasks);
}

}  // namespace analysis
