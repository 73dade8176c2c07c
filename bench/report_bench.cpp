// What the report costs: each solver on the 80 by 80 grid with its history
// recorded beside the same solver unobserved; the writing of an 80 by 80
// grid's files (JSON and two pictures); the direct solve of that grid with
// the files it adds (the error picture and the page); each picture alone,
// and the session's files after many grids; and the analysis of
// that grid, whole and part by part (the replays, the SOR factor sweep, the
// Ritz values, and its files: the grid's JSON with it, the history file and
// the pictures it adds to or draws for the grid).
// Only the recording is inside a timed run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "analysed_grid.h"
#include "analysis/analysis.h"
#include "analysis/discretisation.h"
#include "analysis/exact.h"
#include "analysis/off_screen.h"
#include "analysis/packing.h"
#include "analysis/replay.h"
#include "analysis/ritz_values.h"
#include "analysis/summaries.h"
#include "documents/grid_json.h"
#include "documents/grid_page.h"
#include "documents/history_csv.h"
#include "documents/index_page.h"
#include "documents/json_values.h"
#include "documents/session_json.h"
#include "pictures/convergence.h"
#include "pictures/discretisation_map.h"
#include "pictures/drawing.h"
#include "pictures/error.h"
#include "pictures/map.h"
#include "pictures/mode_energies.h"
#include "pictures/omega.h"
#include "pictures/scaling.h"
#include "pictures/snapshots.h"
#include "pictures/spectrum.h"
#include "pictures/work.h"
#include "record/recorder.h"
#include "report/files.h"
#include "solvers/observer.h"

namespace {

using solvers::Solver;

std::string scratch_directory() {
  char pattern[] = "/tmp/varno-bench-XXXXXX";
  return mkdtemp(pattern) != nullptr ? pattern : "/tmp";
}

// A solver run as the driver times it, with or without a recorder watching.
void run(benchmark::State& state, void (Problem::*solve)(), solvers::Solver solver, bool recorded) {
  SquareGrid p;
  record::Recorder watching([](const solvers::BandView&, record::GridRecord) {});
  const solvers::Observing observing(recorded ? &watching : nullptr);
  for (auto _ : state) {
    if (recorded) {
      state.PauseTiming();
      watching.run_starting(solver, p.NXY);  // where the driver takes the memory
      state.ResumeTiming();
    }
    (p.*solve)();
  }
}

void BM_SOLVGS_plain(benchmark::State& s) { run(s, &Problem::gs, Solver::kGaussSeidel, false); }
void BM_SOLVGS_recorded(benchmark::State& s) { run(s, &Problem::gs, Solver::kGaussSeidel, true); }
void BM_SOLVSR_plain(benchmark::State& s) { run(s, &Problem::sor, Solver::kSor, false); }
void BM_SOLVSR_recorded(benchmark::State& s) { run(s, &Problem::sor, Solver::kSor, true); }
void BM_SOLVHS_plain(benchmark::State& s) { run(s, &Problem::hs, Solver::kHestenesStiefel, false); }
void BM_SOLVHS_recorded(benchmark::State& s) {
  run(s, &Problem::hs, Solver::kHestenesStiefel, true);
}

// The recorded and assessed runs of one n by n grid, and a directory for
// its files.
struct Recorded {
  SquareGrid p;
  analysis::AnalysedGrid grid;
  std::string directory = scratch_directory();
  report::Directory files = std::move(*report::Directory::claim(directory).directory);
  explicit Recorded(int n = 80) : p(n) {
    record::Recorder recorder([&](const solvers::BandView& system, record::GridRecord finished) {
      grid.record = std::move(finished);
      analysis::assess(grid, system);
    });
    record_grid(recorder, p);
  }
  ~Recorded() { std::filesystem::remove_all(directory); }
};

// The JSON file and the convergence and map pictures of an 80 by 80 grid.
void BM_grid_files_80x80(benchmark::State& state) {
  Recorded r;
  for (auto _ : state) {
    r.files.write("grid.json", documents::json_text(documents::grid_document(r.grid)));
    r.files.write("convergence.svg", pictures::convergence_svg(r.grid));
    r.files.write("map.svg", pictures::map_svg(r.grid));
  }
}

// Each picture alone, of an n by n grid (17 by 17 is a grid of the many-grid
// sweep): the grid's three, and the scaling picture of a session of 60 grids
// of that size.
template <std::string (*draw)(const analysis::AnalysedGrid&)>
void BM_picture(benchmark::State& state) {
  Recorded r(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) bytes = draw(r.grid).size();
  state.counters["KB"] = static_cast<double>(bytes) / 1000;
}

std::string scaling_of_60(const analysis::AnalysedGrid& grid) {
  analysis::Summaries grids(60, analysis::summary_of(grid));
  return pictures::scaling_svg(grids);
}

// A picture's job for a drawing worker: its number among `pictures` and
// the packed grid it is drawn from.
using Picture = std::string (*)(const analysis::AnalysedGrid&);
pictures::Drawing::Job picture_job(std::size_t picture, const std::string& packed) {
  return {[picture, &packed](const pictures::Drawing::Put& put) {
            put(std::string(1, static_cast<char>(picture)));
            put(packed);
          },
          "a picture"};
}

// A worker's way with such a job: the picture drawn, then `keep` it.
template <std::size_t n>
pictures::Drawing::Draw drawing_of(const Picture (&pictures)[n],
                                   std::function<void(std::size_t, const std::string&)> keep) {
  return [&pictures, keep](std::string_view job) -> std::optional<std::string> {
    const auto picture = static_cast<std::size_t>(job[0]);
    keep(picture, pictures[picture](analysis::unpacked_grid(job.substr(1))));
    return std::nullopt;
  };
}

constexpr Picture kGridPictures[] = {pictures::convergence_svg, pictures::map_svg,
                                     pictures::error_svg};

// A 17 by 17 grid's three pictures by the drawing workers, as the report
// draws them: sent, drawn side by side and waited for.
void BM_grid_pictures_apart_17x17(benchmark::State& state) {
  Recorded r(17);
  pictures::Drawing drawing(
      drawing_of(kGridPictures, [](std::size_t, const std::string& svg) { benchmark::DoNotOptimize(svg); }));
  for (auto _ : state) {
    const std::string packed = analysis::packed(r.grid);
    for (std::size_t i = 0; i < std::size(kGridPictures); ++i) drawing.start(picture_job(i, packed));
    drawing.wait_all();
  }
}

// The session's files after n grids of 17 by 17, as the publisher keeps
// them: session.json, index.html and scaling.svg, each alone.
void BM_session_files(benchmark::State& state) {
  Recorded r(17);
  analysis::Summaries grids = analysis::Summaries::in_temporary_file();
  analysis::GridSummary summary = analysis::summary_of(r.grid);
  for (int g = 1; g <= state.range(1); ++g) {
    summary.number = g;
    grids.push_back(summary);
  }
  const record::SessionFacts facts;
  std::size_t bytes = 0;
  const auto count = [&](std::string_view piece) { bytes += piece.size(); };
  for (auto _ : state) {
    bytes = 0;
    switch (state.range(0)) {
      case 0: documents::session_json(facts, grids, count); break;
      case 1: documents::index_page(facts, grids, {}, count); break;
      case 2: bytes = pictures::scaling_svg(grids).size(); break;
    }
  }
  state.counters["KB"] = static_cast<double>(bytes) / 1000;
}

// The direct solve of an 80 by 80 grid with the solvers' distances from it,
// and the files it adds: the error picture and the grid's page.
void BM_exact_and_its_files_80x80(benchmark::State& state) {
  Recorded r;
  analysis::AnalysedGrid grid = r.grid;
  for (auto _ : state) {
    analysis::assess(grid, r.p.band());
    r.files.write("error.svg", pictures::error_svg(grid));
    r.files.write("grid.html", documents::grid_page({}, grid, {}));
  }
}

// The continuous solution of an 80 by 80 grid, which the direct solve's
// assessment adds: its series at every node.
void BM_continuous_solution_80x80(benchmark::State& state) {
  Recorded r;
  for (auto _ : state) benchmark::DoNotOptimize(analysis::continuous_solution(r.p.band()));
}

// The pictures that show the analysis: the convergence picture with the
// true errors beside the error measures, and the work, omega, spectrum,
// sine-mode, snapshot and discretisation pictures.
constexpr Picture kAnalysisPictures[] = {
    pictures::convergence_svg, pictures::work_svg,      pictures::omega_svg,
    pictures::spectrum_svg,    pictures::modes_svg,     pictures::snapshots_svg,
    pictures::discretisation_svg};

// The drawing workers of the analysis's pictures, which write them.
pictures::Drawing::Draw analysis_drawing(const Recorded& r) {
  return drawing_of(kAnalysisPictures, [&r](std::size_t i, const std::string& svg) {
    r.files.write("picture-" + std::to_string(i) + ".svg", svg);
  });
}

// The analysis's files: the grid's JSON with it and the history file, then
// its pictures by the drawing workers, as the report draws them, waited for
// as the next timed run waits.
void write_analysis_files(const Recorded& r, const analysis::AnalysedGrid& grid,
                          pictures::Drawing& drawing) {
  r.files.write("grid.json", documents::json_text(documents::grid_document(grid)));
  r.files.write("history.csv", documents::history_csv(grid));
  const std::string packed = analysis::packed(grid);
  for (std::size_t i = 0; i < std::size(kAnalysisPictures); ++i)
    drawing.start(picture_job(i, packed));
  drawing.wait_all();
}

// The whole analysis of an 80 by 80 grid with its files, as the report makes it.
void BM_analysis_80x80(benchmark::State& state) {
  Recorded r;
  analysis::AnalysedGrid grid = r.grid;
  pictures::Drawing drawing(analysis_drawing(r));
  for (auto _ : state) {
    analysis::analyse(grid, r.p.band());
    write_analysis_files(r, grid, drawing);
  }
}

// Its parts: the three replays side by side, the 21 runs of the sweep side
// by side, the Ritz values of the conjugate gradient's 112 steps, the files
// (and each picture alone, drawn here).
void BM_analysis_replays_80x80(benchmark::State& state) {
  Recorded r;
  analysis::Replay replays[3];
  std::vector<std::function<void()>> tasks;
  for (int s = 0; s < 3; ++s)
    tasks.emplace_back([&, s] {
      replays[s] = analysis::replay(r.p.band(), r.grid.record.runs[s], r.grid.record.histories[s],
                                    r.grid.record.solutions[s], r.grid.analysis.exact);
    });
  for (auto _ : state) analysis::run_side_by_side(tasks);
}

void BM_analysis_sweep_80x80(benchmark::State& state) {
  Recorded r;
  std::vector<analysis::SweepRun> sweep =
      analysis::omega_sweep();
  std::vector<std::function<void()>> tasks;
  for (analysis::SweepRun& run : sweep)
    tasks.emplace_back([&] { analysis::run_sweep(run, r.p.band(), r.grid.analysis.exact); });
  for (auto _ : state) analysis::run_side_by_side(tasks);
}

void BM_analysis_ritz_80x80(benchmark::State& state) {
  Recorded r;
  const analysis::Replay cg =
      analysis::replay(r.p.band(), r.grid.record.runs[2], r.grid.record.histories[2],
                       r.grid.record.solutions[2], r.grid.analysis.exact);
  for (auto _ : state) benchmark::DoNotOptimize(analysis::ritz_values(cg.alpha, cg.beta));
}

void BM_analysis_files_80x80(benchmark::State& state) {
  Recorded r;
  analysis::AnalysedGrid grid = r.grid;
  analysis::analyse(grid, r.p.band());
  pictures::Drawing drawing(analysis_drawing(r));
  for (auto _ : state) write_analysis_files(r, grid, drawing);
}

template <std::string (*draw)(const analysis::AnalysedGrid&)>
void BM_analysis_picture(benchmark::State& state) {
  Recorded r;
  analysis::AnalysedGrid grid = r.grid;
  analysis::analyse(grid, r.p.band());
  std::size_t bytes = 0;
  for (auto _ : state) bytes = draw(grid).size();
  state.counters["KB"] = static_cast<double>(bytes) / 1000;
}

BENCHMARK(BM_SOLVGS_plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SOLVGS_recorded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SOLVSR_plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SOLVSR_recorded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SOLVHS_plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SOLVHS_recorded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_grid_files_80x80)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_exact_and_its_files_80x80)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_continuous_solution_80x80)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_picture<pictures::convergence_svg>)->Arg(17)->Arg(80)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_picture<pictures::map_svg>)->Arg(17)->Arg(80)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_picture<pictures::error_svg>)->Arg(17)->Arg(80)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_picture<scaling_of_60>)->Arg(17)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_grid_pictures_apart_17x17)->Unit(benchmark::kMillisecond)->UseRealTime();
// 0 session.json, 1 index.html, 2 scaling.svg; after 100 and 1000 grids.
BENCHMARK(BM_session_files)->ArgsProduct({{0, 1, 2}, {100, 1000, 10000}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_analysis_80x80)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_analysis_replays_80x80)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_analysis_sweep_80x80)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_analysis_ritz_80x80)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_analysis_files_80x80)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_analysis_picture<pictures::convergence_svg>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_analysis_picture<pictures::work_svg>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_analysis_picture<pictures::omega_svg>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_analysis_picture<pictures::spectrum_svg>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_analysis_picture<pictures::modes_svg>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_analysis_picture<pictures::snapshots_svg>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_analysis_picture<pictures::discretisation_svg>)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
