// The facts of a session that its report opens with: what ran, when, on
// what, and how it was built, since the seconds depend on it.
#pragma once

#include <string>

namespace record {

struct SessionFacts {
  std::string version, started, processor;
  // How the program was built: the compiler and its version, the build type
  // and the compiler's flags.
  std::string compiler, build_type, flags;
};

// The facts of a session starting now: the program's version, the local
// date and time, the processor's name as the system reports it, and how
// the program was built.
SessionFacts session_facts(const std::string& version);

}  // namespace record
