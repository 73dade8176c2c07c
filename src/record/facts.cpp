// The session's facts, from the build, the clock and the system.
#include "record/facts.h"

#include <ctime>
#include <fstream>

namespace record {

SessionFacts session_facts(const std::string& version, std::optional<int> pace) {
  SessionFacts facts;
  facts.version = version;
  facts.pace = pace;
  // VARNO_COMPILER, VARNO_BUILD_TYPE and VARNO_FLAGS come from the build.
  facts.compiler = VARNO_COMPILER;
  facts.build_type = VARNO_BUILD_TYPE;
  facts.flags = VARNO_FLAGS;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[40];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S%z", &local);
  facts.started = stamp;
  std::ifstream cpuinfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuinfo, line);) {
    if (line.rfind("model name", 0) != 0) continue;
    const auto colon = line.find(':');
    const auto name = line.find_first_not_of(" \t", colon + 1);
    if (colon != std::string::npos && name != std::string::npos)
      facts.processor = line.substr(name);
    break;
  }
  if (facts.processor.empty()) facts.processor = "unknown";
  return facts;
}

}  // namespace record
