// What the display costs a solver: 6,400 rewrites of a progress row, as a
// solver writes them (CLRLIN, then the formatted line through PUTTXT),
// through the transcript front end and through the terminal front end. The
// terminal case needs a terminal: run it in a tmux pane (bench/terminal.sh).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <memory>

#include "frontend/terminal.h"
#include "frontend/transcript.h"
#include "pc/machine.h"
#include "solvers/solvers.h"

namespace {

constexpr int kRewrites = 6400;

void rewrite_progress_row(pc::Machine& machine) {
  pc::Machine::Use use(machine);
  console::Line line{};
  machine.set_cursor(0, 20, 0);
  for (int n = 1; n <= kRewrites; ++n)
    solvers::show_progress(static_cast<std::int16_t>(n), 1.0f / static_cast<float>(n), line);
}

void BM_progress_rows_transcript(benchmark::State& state) {
  frontend::Transcript transcript([] { return frontend::Transcript::kEndOfInput; },
                                  [](std::string_view) {});
  pc::Machine machine(transcript);
  for (auto _ : state) rewrite_progress_row(machine);
}

void BM_progress_rows_terminal(benchmark::State& state) {
  static std::unique_ptr<frontend::Terminal> terminal =
      ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO) ? frontend::Terminal::open(frontend::terminal_type()) : nullptr;
  if (!terminal) return state.SkipWithError("standard input and output are not a terminal");
  pc::Machine machine(*terminal);
  double seconds = 0, refreshes = 0, allowed = 0;
  for (auto _ : state) {
    const int before = terminal->refreshes();
    const auto start = std::chrono::steady_clock::now();
    rewrite_progress_row(machine);
    const double loop = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    seconds += loop;
    refreshes += terminal->refreshes() - before;
    allowed += loop * 30 + 1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["refreshes"] = refreshes / n;
  state.counters["allowed"] = allowed / n;
  state.counters["loop_ms"] = seconds / n * 1000;
}

BENCHMARK(BM_progress_rows_transcript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_progress_rows_terminal)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
