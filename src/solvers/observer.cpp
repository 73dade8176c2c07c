// The installed observer of the runs.
#include "solvers/observer.h"

namespace solvers {
namespace {

// One a thread: a run off the screen on another thread has its own.
constinit thread_local Observer* installed = nullptr;

}  // namespace

Observer* observer() { return installed; }
void set_observer(Observer* observer) { installed = observer; }

}  // namespace solvers
