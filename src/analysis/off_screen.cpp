// Runs off the screen, and side by side.
#include "analysis/off_screen.h"

#include <pthread.h>
#include <semaphore.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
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
//
// Each helper waits on a semaphore of its own, so that a call wakes only
// the helpers it wants, and the last of them to finish wakes the caller.
// The caller wakes the first helper, and each woken helper the next two,
// so that the last is woken after a few wakeups, not after all of them
// one by one:
// no helper is woken to find nothing for it, none contends for a lock to
// learn that (a condition variable's notify_all did both, for every helper
// at every call), and no wakeup is lost (this C library's notify_one can
// lose one: glibc's bug 25847). The C library's semaphores, which sleep at
// once, not the standard library's, which first spin on sched_yield and
// so add system time of their own.
class Semaphore {
 public:
  Semaphore() { ::sem_init(&semaphore_, 0, 0); }
  Semaphore(const Semaphore&) = delete;
  Semaphore& operator=(const Semaphore&) = delete;
  void release() { ::sem_post(&semaphore_); }
  void acquire() {
    while (::sem_wait(&semaphore_) != 0) {  // EINTR: a signal's handler ran
    }
  }

 private:
  sem_t semaphore_;
};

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
    if (helpers_.size() < wanted) start(wanted);
    const std::size_t taking_part = std::min(wanted, helpers_.size());
    tasks_ = tasks;
    next_ = 0;
    failure_ = nullptr;
    taking_part_ = working_ = taking_part;
    if (taking_part > 0) helpers_[0]->go.release();
    work();
    if (taking_part > 0) done_.acquire();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  struct Helper {
    Helper(Helpers* of, std::size_t number) : helpers(of), index(number) {}
    Helpers* const helpers;
    const std::size_t index;
    Semaphore go;
  };

  void serve(Helper& helper) {
    for (;;) {
      helper.go.acquire();
      for (std::size_t next : {2 * helper.index + 1, 2 * helper.index + 2})
        if (next < taking_part_) helpers_[next]->go.release();
      work();
      if (working_.fetch_sub(1) == 1) done_.release();
    }
  }

  // More helpers, as many as can be had up to `wanted`: the ones there
  // share the tasks.
  void start(std::size_t wanted) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return;
    pthread_attr_setstacksize(&attributes, kHelperStack);
    while (helpers_.size() < wanted) {
      auto helper = std::make_unique<Helper>(this, helpers_.size());
      pthread_t thread;
      if (pthread_create(&thread, &attributes, serve, helper.get()) != 0) break;
      helpers_.push_back(std::move(helper));
    }
    pthread_attr_destroy(&attributes);
  }

  static void* serve(void* helper) {
    Helper& self = *static_cast<Helper*>(helper);
    self.helpers->serve(self);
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
        const std::lock_guard lock(failing_);
        if (!failure_) failure_ = std::current_exception();
      }
    }
  }

  std::mutex calling_;  // one call at a time
  // Helpers never go away: a thread holds its helper's address.
  std::vector<std::unique_ptr<Helper>> helpers_;
  // Written by the caller before it wakes the helpers, read by them after.
  std::span<const std::function<void()>> tasks_;
  std::atomic<std::size_t> next_{0};
  std::size_t taking_part_ = 0;
  std::atomic<std::size_t> working_{0};  // helpers of this call not yet finished
  Semaphore done_;                       // the last of them has finished
  std::mutex failing_;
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
