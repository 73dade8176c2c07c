// Sessions with a report: the whole program on the stand-in fed arbitrary key
// bytes, as program_fuzz feeds it, with a report into a fresh directory, as
// varno --report DIR makes it. After each session the directory holds
// exactly the files that the list of the report's files names for the grids
// run, every JSON file parses, each page names exactly its pictures written
// and links nothing that is not there, index.html links every grid's page,
// and no temporary file is left.
//
// The report draws its pictures in drawing workers started from a process
// forked from this one when the report starts, as in the program. Such a
// process ends with _exit, so nothing of the fuzzer's
// runs there at its end; its coverage stays its own, and a sanitizer's
// finding there ends it with a failure that the report names, which is a
// finding here (its standard error is /dev/null: ASAN_OPTIONS=log_path=...
// keeps the sanitizer's words). Each fuzzing process keeps to one processor,
// so the grid's analysis runs on the calling thread and one drawing worker
// draws at a time.
#include <sched.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "analysis/summaries.h"
#include "documents/contents.h"
#include "frontend/transcript.h"
#include "longest_input.h"
#include "main/varno.h"
#include "pc/machine.h"
#include "record/facts.h"
#include "report/files.h"
#include "report/report.h"
#include "solvers/observer.h"

namespace {

namespace fs = std::filesystem;

// Hands everything on to the report's observer and keeps the grids run as
// the driver tells them: their sizes, and each run's solver, error measures
// and IFAIL, on which some of a grid's files depend.
class GridsRun : public solvers::Observer {
 public:
  explicit GridsRun(solvers::Observer& report) : report_(report) {}
  // The grids run, numbered and sized as the list of the report's files
  // names their files.
  const analysis::Summaries& grids() const { return grids_; }

  void run_starting(solvers::Solver solver, int NXY) override {
    run_ = static_cast<int>(solver);
    current_.runs[run_] = analysis::RunSummary{};
    current_.runs[run_].solver = solver;
    report_.run_starting(solver, NXY);
  }
  void error_measured(float ERRN) override {
    ++current_.runs[run_].iterations;
    report_.error_measured(ERRN);
  }
  void step_taken(float ALPHA, float BETA) override { report_.step_taken(ALPHA, BETA); }
  void run_ended(int IFAIL, float ERR0, float ERRN, float reduction, float seconds) override {
    current_.runs[run_].ifail = IFAIL;
    report_.run_ended(IFAIL, ERR0, ERRN, reduction, seconds);
  }
  void grid_ended(const solvers::BandView& system, const float* XGS, const float* XSOR,
                  const float* XHSV) override {
    current_.number = static_cast<int>(grids_.size()) + 1;
    current_.nx = system.NX, current_.ny = system.NY;
    current_.exact_known = true;  // every grid of the model problem has one
    grids_.push_back(current_);
    current_ = analysis::GridSummary{};
    report_.grid_ended(system, XGS, XSOR, XHSV);
  }

 private:
  solvers::Observer& report_;
  analysis::Summaries grids_;
  analysis::GridSummary current_;
  int run_ = 0;
};

// A check failed: names it and stops the fuzzer, the report left to look at.
[[noreturn]] void fail(const fs::path& directory, const std::string& what) {
  std::fprintf(stderr, "report_fuzz: %s (the report is left in %s)\n", what.c_str(),
               directory.c_str());
  std::abort();
}

std::string text_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The attribute whose value starts at `quote` in `html`, as in name="value"
// with blanks about the =, in lower case; empty when there is none.
std::string attribute_before(const std::string& html, std::size_t quote) {
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
  std::size_t at = quote;
  while (at > 0 && blank(html[at - 1])) --at;
  if (at == 0 || html[at - 1] != '=') return {};
  --at;
  while (at > 0 && blank(html[at - 1])) --at;
  const std::size_t end = at;
  while (at > 0 && word(html[at - 1])) --at;
  std::string name = html.substr(at, end - at);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// The files a page refers to: the values of its src, srcset and href
// attributes, without fragments; a link within the page itself is none.
// A scan by hand: a regular expression took most of the checks' time.
std::set<std::string> referred_to(const std::string& html) {
  std::set<std::string> names;
  for (std::size_t open = html.find('"'); open != std::string::npos;) {
    const std::size_t close = html.find('"', open + 1);
    if (close == std::string::npos) break;
    const std::string attribute = attribute_before(html, open);
    if (attribute != "src" && attribute != "srcset" && attribute != "href") {
      open = html.find('"', open + 1);  // the value's end may start the next one
      continue;
    }
    const std::string value = html.substr(open + 1, close - open - 1);
    // srcset: "a.svg 1x, b.svg 2x"; src and href hold one name.
    for (std::size_t from = 0; from <= value.size();) {
      std::size_t comma = attribute == "srcset" ? value.find(',', from) : std::string::npos;
      if (comma == std::string::npos) comma = value.size();
      std::string name = value.substr(from, comma - from);
      name.erase(0, name.find_first_not_of(' '));
      name = name.substr(0, name.find_first_of(" #"));
      if (!name.empty()) names.insert(name);
      from = comma + 1;
    }
    open = html.find('"', close + 1);
  }
  return names;
}

// Whether `name` is a picture of the report.
bool names_a_picture(const std::string& name) {
  return std::ranges::any_of(documents::report_files(), [&](const documents::ReportFile& file) {
    return file.picture() && file.names(name);
  });
}

// The pictures written at the end of `grid`, its own or the session's.
std::set<std::string> pictures_of(const analysis::GridSummary& grid, bool of_grid) {
  std::set<std::string> names;
  for (const documents::ReportFile& file : documents::report_files())
    if (file.picture() && file.of_grid() == of_grid && file.written(grid))
      names.insert(file.name(grid));
  return names;
}

// The page `name` refers only to files present and names exactly the
// pictures `expected`; returns what it refers to.
std::set<std::string> check_page(const fs::path& directory, const std::string& name,
                                 const std::set<std::string>& expected) {
  const std::set<std::string> names = referred_to(text_of(directory / name));
  std::set<std::string> pictures;
  for (const std::string& named : names) {
    if (!fs::exists(directory / named)) fail(directory, name + " refers to a missing " + named);
    if (names_a_picture(named)) pictures.insert(named);
  }
  if (pictures != expected)
    fail(directory, name + " names " + std::to_string(pictures.size()) + " pictures, not the " +
                        std::to_string(expected.size()) + " written");
  return names;
}

// The report of a session that ran `grids`, as the target checks it.
void check_report(const fs::path& directory, const report::Report& session,
                  const analysis::Summaries& grids) {
  if (!session.failures().empty()) fail(directory, "a failure: " + session.failures().front());
  if (session.grids().size() != grids.size())
    fail(directory, "the report has " + std::to_string(session.grids().size()) +
                        " grids, the session ran " + std::to_string(grids.size()));
  std::vector<std::string> present;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename();
    if (name.find(".tmp-") != std::string::npos) fail(directory, "left behind: " + name);
    present.push_back(name);
  }
  std::ranges::sort(present);
  if (present != documents::files_written(grids))
    fail(directory, "the files present are not those of the grids run");
  for (const std::string& name : present) {
    if (!name.ends_with(".json")) continue;
    const nlohmann::json document =
        nlohmann::json::parse(text_of(directory / name), nullptr, false);
    if (document.is_discarded()) fail(directory, name + " does not parse");
    if (name == documents::report_file(documents::Content::kSessionData).pattern &&
        !(document.contains("grids") && document["grids"].size() == grids.size()))
      fail(directory, name + " does not hold every grid run");
  }
  if (grids.empty()) return;
  const std::set<std::string> linked =
      check_page(directory, documents::report_file(documents::Content::kPage).pattern,
                 pictures_of(grids.back(), false));
  for (const analysis::GridSummary& grid : grids) {
    const std::string page = documents::report_file(documents::Content::kGridPage).name(grid);
    if (!linked.contains(page)) fail(directory, "index.html does not link " + page);
    check_page(directory, page, pictures_of(grid, true));
  }
}

// Whether this process holds processor `cpu` among the fuzzing processes:
// the first to ask binds a socket of the abstract namespace named for it,
// which goes when the process does.
bool hold_processor(int cpu) {
  const int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (sock < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = "varno-report-fuzz-cpu-" + std::to_string(cpu);
  std::memcpy(address.sun_path + 1, name.data(), name.size());  // sun_path[0] = 0: abstract
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  if (::bind(sock, reinterpret_cast<const sockaddr*>(&address), length) == 0) return true;
  ::close(sock);
  return false;
}

// Keeps this process to one processor of those it may use, one that no
// other fuzzing process holds if there is one, else one chosen by its pid.
// The report then analyses a grid on the calling thread and draws in one
// process at a time (both follow the processors usable): beside a fuzzing
// process on every core, threads and processes of its own only wait for
// each other, and the threads share the coverage counters besides.
void keep_to_one_processor() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  std::vector<int> cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
  if (cpus.empty()) return;
  const std::size_t first = static_cast<std::size_t>(::getpid()) % cpus.size();
  int chosen = cpus[first];
  for (std::size_t k = 0; k < cpus.size(); ++k) {
    const int cpu = cpus[(first + k) % cpus.size()];
    if (hold_processor(cpu)) {
      chosen = cpu;
      break;
    }
  }
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(chosen, &one);
  ::sched_setaffinity(0, sizeof one, &one);
}

}  // namespace

// Each report's drawing processes start as a copy of this one, whose page
// tables fork copies and whose pages both then copy as they write: the sanitizer's
// quarantine of freed memory, 256 MB by default, is kept to a few runs'
// worth of sessions, so that a fork copies little more than a session holds.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::note_input_length(size);
  // At the first run, not at start: with -fork or -jobs, the process that
  // starts the others runs none, and they would inherit its processor.
  static const bool kept = (keep_to_one_processor(), true);
  (void)kept;
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern = std::string(temporary ? temporary : "/tmp") + "/varno-report-fuzz-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  const fs::path directory = pattern;
  {
    report::Claimed claimed = report::Directory::claim(directory);
    if (!claimed.directory) fail(directory, "refused: " + claimed.refusal);
    report::Report session(std::move(*claimed.directory), record::session_facts(VARNO_VERSION));
    GridsRun grids_run(session.observer());
    std::optional<solvers::Observing> observing(&grids_run);

    std::size_t next = 0;
    frontend::Transcript transcript(
        [&]() -> int { return next < size ? data[next++] : frontend::Transcript::kEndOfInput; },
        [](std::string_view) {});
    pc::Machine machine(transcript);
    machine.set_clock({12, 0, 0, 0});
    const pc::Stopped end = varno::run_program(machine);
    observing.reset();
    session.finish();  // as the program's end does
    if (end.status != 0)
      fail(directory, "the session ended with status " + std::to_string(end.status));
    check_report(directory, session, grids_run.grids());
  }  // the report's drawing processes are all waited for by now
  fs::remove_all(directory);
  return 0;
}
