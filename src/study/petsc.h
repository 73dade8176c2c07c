// How the study holds PETSc's objects: each in a handle that destroys it,
// and every call checked. A call that fails is a fault of the machine (no
// memory, a process lost), never of the input, which is checked before
// PETSc sees it; PETSc has said what failed, and the run is ended on every
// process at once.
#pragma once

#include <petscdmda.h>
#include <petscksp.h>

#include <utility>

namespace study {

inline void check(PetscErrorCode code) {
  if (code != 0) MPI_Abort(PETSC_COMM_WORLD, static_cast<int>(code));
}

template <typename Object, PetscErrorCode (*destroy)(Object*)>
class Handle {
 public:
  Handle() = default;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle(Handle&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  Handle& operator=(Handle&& other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Handle() {
    if (object_ != nullptr) check(destroy(&object_));
  }
  // Where a PETSc call that makes the object puts it.
  Object* out() { return &object_; }
  operator Object() const { return object_; }

 private:
  Object object_ = nullptr;
};

using OwnedVec = Handle<Vec, VecDestroy>;
using OwnedMat = Handle<Mat, MatDestroy>;
using OwnedKsp = Handle<KSP, KSPDestroy>;
using OwnedDm = Handle<DM, DMDestroy>;
using OwnedScatter = Handle<VecScatter, VecScatterDestroy>;

// The seconds of the clock that every process reads alike.
inline double now() { return MPI_Wtime(); }

}  // namespace study
