// The facts of a session that its report opens with: what ran, when, on
// what, and how it was built, since the seconds depend on it.
#pragma once

#include <optional>
#include <string>

namespace record {

struct SessionFacts {
  std::string version, started, processor;
  // How the program was built: the compiler and its version, the build type
  // and the compiler's flags.
  std::string compiler, build_type, flags;
  // The pace the session's runs were held to (--pace), in thousand
  // floating-point operations a second; none when they ran unpaced. The
  // report's own runs off the screen are never paced.
  std::optional<int> pace;
};

// The facts of a session starting now: the program's version, the local
// date and time, the processor's name as the system reports it, how the
// program was built, and its pace.
SessionFacts session_facts(const std::string& version, std::optional<int> pace = std::nullopt);

}  // namespace record
