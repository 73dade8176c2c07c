// The study's main routine.
#include "study/study.h"

#include <cstdio>
#include <string>
#include <vector>

#include <fstream>

#include "record/facts.h"
#include "study/memory.h"
#include "study/options.h"
#include "study/petsc.h"
#include "study/problem.h"
#include "study/progress.h"
#include "study/publish.h"
#include "study/run.h"
#include "study/table.h"

namespace study {
namespace {

int rank() {
  PetscMPIInt r;
  check(MPI_Comm_rank(PETSC_COMM_WORLD, &r));
  return r;
}

int processes() {
  PetscMPIInt size;
  check(MPI_Comm_size(PETSC_COMM_WORLD, &size));
  return size;
}

// Text on standard output or error, from the first process only.
void say(std::FILE* stream, const std::string& text) {
  if (rank() != 0) return;
  std::fputs(text.c_str(), stream);
  std::fflush(stream);
}

// The processes that share this one's machine, and so its memory.
int processes_on_this_machine() {
  MPI_Comm machine;
  check(MPI_Comm_split_type(PETSC_COMM_WORLD, MPI_COMM_TYPE_SHARED, 0, MPI_INFO_NULL, &machine));
  int size;
  check(MPI_Comm_size(machine, &size));
  check(MPI_Comm_free(&machine));
  return size;
}

struct Planned {
  Grid grid;
  ProcessGrid layout;
};

std::string mebibytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// The grids laid out over the processes, each checked to fit: the reason
// for the first that does not, or none.
std::optional<std::string> plan(const Options& options, std::vector<Planned>& planned) {
  const int p = processes();
  std::vector<Grid> grids = options.grids;
  if (options.scaling == Scaling::weak) {
    // The squarest layout of the processes, each with side^2 unknowns.
    const Grid unit{options.per_process_side * p + 2, options.per_process_side * p + 2};
    const ProcessGrid layout = *process_grid(p, unit);
    grids = {weak_grid(options.per_process_side, layout.columns, layout.rows)};
  }
  const int sharing = processes_on_this_machine();
  const std::uint64_t available = available_bytes();
  for (const Grid& grid : grids) {
    if (grid.unknowns() > kMostUnknowns)
      return name(grid) + " has " + std::to_string(grid.unknowns()) +
             " unknowns, more than PETSc's 32-bit indices here can count (" +
             std::to_string(kMostUnknowns) + ")";
    const auto layout = process_grid(p, grid);
    if (!layout)
      return name(grid) + " is too small to share among " + std::to_string(p) + " processes";
    // The largest part a process holds.
    const std::int64_t part = (grid.interior_x() + layout->columns - 1) / layout->columns *
                              ((grid.interior_y() + layout->rows - 1) / layout->rows);
    std::uint64_t need = 0;
    for (const Method& method : options.methods)
      need = std::max(need, bytes_needed(method.family, grid.unknowns(), part, p, rank() == 0));
    need += base_bytes();
    const std::uint64_t mine[2] = {need * static_cast<std::uint64_t>(sharing) > available,
                                   need};
    std::uint64_t any[2];
    check(MPI_Allreduce(mine, any, 2, MPI_UINT64_T, MPI_MAX, PETSC_COMM_WORLD));
    if (any[0] != 0)
      return name(grid) + " needs about " + mebibytes(any[1]) + " a process (" +
             std::to_string(sharing) + " on this machine), more than the " + mebibytes(available) +
             " free";
    planned.push_back({grid, *layout});
  }
  return std::nullopt;
}

// The machine's load averages, as /proc/loadavg begins: "0.52 0.71 0.80".
std::string load_average() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  if (!(file >> one >> five >> fifteen)) return "unknown";
  return one + " " + five + " " + fifteen;
}

// The report's directory, claimed by the first process before anything
// runs; the refusal, said by it, ends every process.
bool claim_report(const Options& options, std::optional<StudyReport>& report) {
  int refused = 0;
  if (options.report && rank() == 0) {
    auto opened = StudyReport::open(*options.report);
    if (auto* why = std::get_if<std::string>(&opened)) {
      say(stderr, "varno-study: " + *why + "\n");
      refused = 1;
    } else {
      report.emplace(std::move(std::get<StudyReport>(opened)));
    }
  }
  check(MPI_Bcast(&refused, 1, MPI_INT, 0, PETSC_COMM_WORLD));
  return refused == 0;
}

// Every grid's runs, once the sizes and the report's directory are
// accepted; none when either is refused.
std::optional<std::vector<GridResult>> run_study(const Options& options, const StudyFacts& facts,
                                                 std::optional<StudyReport>& report) {
  std::vector<Planned> planned;
  if (const auto refusal = plan(options, planned)) {
    say(stderr, "varno-study: " + *refusal + "\n");
    return std::nullopt;
  }
  if (!claim_report(options, report)) return std::nullopt;
  const int p = processes();
  Progress progress(rank() == 0);
  const RunSettings settings{p, options.scaling, options.budget_seconds};
  std::vector<GridResult> results;
  for (const Planned& item : planned) {
    const Problem problem(item.grid, item.layout);
    GridResult grid{item.grid, p, options.scaling, problem.start_error(), problem.exact_residual(), {}};
    say(stdout, grid_heading(grid) + column_heading());
    for (const Method& method : options.methods) {
      if (method.one_process_only && p > 1) {
        say(stdout, method_label(method.family, p) + ": runs on one process only\n");
        continue;
      }
      grid.runs.push_back(run_method(method, problem, settings, progress));
      say(stdout, run_row(grid.runs.back()));
    }
    results.push_back(std::move(grid));
    if (report)
      if (const auto failure = report->keep(facts, results)) say(stderr, *failure + "\n");
  }
  return results;
}

}  // namespace

int study_main(int argc, char** argv, const char* version) {
  // PETSc reads no options from the command line, which is the study's own.
  int petsc_argc = 1;
  check(PetscInitialize(&petsc_argc, &argv, nullptr, nullptr));
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const Request request = read_options(arguments);
  int status = 0;
  std::optional<StudyReport> report;  // the first process's, written once MPI is done
  StudyFacts facts{record::session_facts(version), processes(), load_average()};
  std::optional<std::vector<GridResult>> results;
  if (std::holds_alternative<Help>(request)) {
    say(stdout, usage());
  } else if (std::holds_alternative<Version>(request)) {
    say(stdout, std::string("varno-study ") + version + "\n");
  } else if (const auto* refusal = std::get_if<Refusal>(&request)) {
    say(stderr, "varno-study: " + refusal->reason + "\n" + "try varno-study --help\n");
    status = 2;
  } else {
    results = run_study(std::get<Options>(request), facts, report);
    if (!results) status = 2;
  }
  check(PetscFinalize());
  // The pictures are drawn in processes of their own, forked once MPI is done.
  if (report && results) {
    const std::vector<std::string> failures = report->write(std::move(facts), std::move(*results));
    for (const std::string& line : failures) std::fprintf(stderr, "%s\n", line.c_str());
    std::printf("\nthe report: %s/study.html\n", report->path().c_str());
    if (!failures.empty()) status = 1;
  }
  return status;
}

}  // namespace study
