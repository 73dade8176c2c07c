// Runs off the screen, and side by side.
#include "report/off_screen.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <semaphore>
#include <system_error>
#include <thread>
#include <vector>

#include "pc/machine.h"
#include "report/processors.h"
#include "solvers/observer.h"

namespace report {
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

// An observer installed on this thread for as long as this lives.
class Installed {
 public:
  explicit Installed(solvers::Observer& observer) { solvers::set_observer(&observer); }
  ~Installed() { solvers::set_observer(before_); }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

 private:
  solvers::Observer* const before_ = solvers::observer();
};

// One call's tasks, shared out in order between the caller and its helpers;
// the first exception a task throws is kept.
class Batch {
 public:
  explicit Batch(std::span<const std::function<void()>> tasks) : tasks_(tasks) {}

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
  void rethrow_failure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  std::span<const std::function<void()>> tasks_;
  std::atomic<std::size_t> next_{0};
  std::mutex failing_;
  std::exception_ptr failure_;
};

// Threads kept for the whole session, one fewer than the usable processors,
// so that a grid's analysis does not pay for starting them. Each waits on a
// semaphore of its own and tells the end of its share on another, so that
// between calls it holds no lock: a drawing process forked then finds none
// taken (and never calls on the helpers, which it does not have).
class Helpers {
 public:
  // Made at the first call and never destroyed: a drawing process that
  // the plotting library ends through exit() must not wait for threads it
  // does not have.
  static Helpers& session() {
    static Helpers& helpers = *new Helpers(usable_processors() - 1);
    return helpers;
  }

  void run(std::span<const std::function<void()>> tasks) {
    Batch batch(tasks);
    // A call made while another's tasks run (from one of them, say) runs
    // its own here.
    const bool calling = !calling_.test_and_set(std::memory_order_acquire);
    const std::size_t helping =
        calling ? std::min(tasks.size() > 0 ? tasks.size() - 1 : 0, helpers_.size()) : 0;
    if (helping > 0) {
      batch_ = &batch, helping_ = helping;
      wake_from(0);
    }
    batch.work();
    for (std::size_t h = 0; h < helping; ++h) helpers_[h]->done.acquire();
    if (calling) calling_.clear(std::memory_order_release);
    batch.rethrow_failure();
  }

 private:
  struct Helper {
    std::binary_semaphore start{0}, done{0};
  };

  explicit Helpers(std::size_t count) {
    helpers_.reserve(count);
    for (std::size_t h = 0; h < count; ++h) {
      auto helper = std::make_unique<Helper>();
      try {
        std::thread([this, &ready = *helper, h] {
          for (;;) {
            ready.start.acquire();
            wake_from(h + 1);
            batch_->work();
            ready.done.release();
          }
        }).detach();
      } catch (const std::system_error&) {
        break;  // no more threads to be had: the ones running share the work
      }
      helpers_.push_back(std::move(helper));
    }
  }

  // Waking a thread takes a while, so the waking is shared too: the caller
  // (0) wakes helpers 0 and 1, helper h (h + 1) wakes helpers 2h + 2 and
  // 2h + 3, as far as the call wants them.
  void wake_from(std::size_t waker) {
    for (std::size_t h = 2 * waker; h < std::min(2 * waker + 2, helping_); ++h)
      helpers_[h]->start.release();
  }

  std::atomic_flag calling_;  // set while a call has the helpers
  // The call under way and how many helpers it has, set before they start.
  Batch* batch_ = nullptr;
  std::size_t helping_ = 0;
  std::vector<std::unique_ptr<Helper>> helpers_;
};

}  // namespace

std::size_t run_off_screen(const Watch& watch,
                           const std::function<void(console::Line& LINE)>& solve) {
  pc::Machine machine;  // no front end: nothing shown, no key but the watcher's
  const pc::Machine::Use use(machine);
  Watcher watcher(watch, machine);
  const Installed installed(watcher);
  console::Line LINE{};
  solve(LINE);
  return watcher.measures();
}

void run_side_by_side(std::span<const std::function<void()>> tasks) {
  Helpers::session().run(tasks);
}

}  // namespace report
