// The installed observer of the runs.
#include "solvers/observer.h"

namespace solvers {
namespace {

// One a thread: a run off the screen on another thread has its own.
constinit thread_local Observer* installed = nullptr;

}  // namespace

Observer* observer() { return installed; }

Observing::Observing(Observer* observer) : before_(installed) { installed = observer; }
Observing::~Observing() { installed = before_; }

}  // namespace solvers
