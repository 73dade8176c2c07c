// The installed observer of the runs.
#include "solvers/observer.h"

namespace solvers {
namespace {

Observer* installed = nullptr;

}  // namespace

Observer* observer() { return installed; }
void set_observer(Observer* observer) { installed = observer; }

}  // namespace solvers
