// Writing and reading study.json.
#include "study/study_json.h"

#include <algorithm>
#include <stdexcept>

#include "documents/json_values.h"
#include "study/fits.h"

namespace study {
namespace {

using Json = nlohmann::ordered_json;

// A count that was not reached is written as null, not left out, because the reader requires the
// key to be there.
Json optional_count(const std::optional<std::int64_t>& count) {
  return count ? Json(*count) : Json(nullptr);
}

Json timing_document(const std::optional<Timing>& timing) {
  if (!timing) return nullptr;
  return {{"median", timing->median}, {"min", timing->min}, {"max", timing->max},
          {"repeats", timing->repeats}};
}

// The sides come from the grid, while the processes and the series come from the run. read_record
// finds a run's grid again by these four, so they must agree with the grid's own entry.
Json run_document(const RunResult& run, const GridResult& grid) {
  Json d = Json::object();
  d["method"] = run.method;
  // The key names the family whatever the number of processes, while "method" can change with it.
  // The search result is used unchecked, so each family that is run must be in all_methods().
  d["key"] = std::string(std::ranges::find(all_methods(), run.family, &Method::family)->key);
  d["label"] = run.label;
  d["nx"] = grid.grid.nx;
  d["ny"] = grid.grid.ny;
  d["unknowns"] = grid.grid.unknowns();
  d["processes"] = run.processes;
  d["series"] = series_name(run.series);
  d["study"] = run.study;
  // Names without a prefix, here and in "solve_seconds", are for the residual's target; those for
  // the error's target say "true_error".
  d["iterations"] = optional_count(run.residual.iterations);
  d["true_error_iterations"] = optional_count(run.true_error.iterations);
  // The three plain seconds repeat medians that "timing" holds in full below. read_run takes only
  // the latter, so a change to one must be made to both.
  d["setup_seconds"] = run.setup.median;
  d["solve_seconds"] = run.residual.seconds ? Json(run.residual.seconds->median) : Json(nullptr);
  d["true_error_seconds"] =
      run.true_error.seconds ? Json(run.true_error.seconds->median) : Json(nullptr);
  d["memory_bytes"] = run.memory_bytes;
  d["capped"] = run.capped;
  d["iterations_made"] = run.iterations_made;
  // A capped run gets the object even if nothing could be extrapolated, with nulls inside; any
  // other run gets a single null. read_run accepts both forms.
  if (run.capped) {
    d["extrapolated"] = {{"iterations", optional_count(run.residual.extrapolated_iterations)},
                         {"true_error_iterations", optional_count(run.true_error.extrapolated_iterations)},
                         {"solve_seconds", documents::number(run.residual.extrapolated_seconds)},
                         {"true_error_seconds", documents::number(run.true_error.extrapolated_seconds)}};
  } else {
    d["extrapolated"] = nullptr;
  }
  d["observed_factor"] = documents::number(run.observed_factor);
  d["final_error"] = documents::number(run.final_error);
  d["final_residual"] = documents::number(run.final_residual);
  // An empty text means no failure and becomes null, which read_run turns back by leaving the
  // field alone.
  d["failure"] = run.failure.empty() ? Json(nullptr) : Json(run.failure);
  d["timing"] = {{"setup", timing_document(run.setup)},
                 {"solve", timing_document(run.residual.seconds)},
                 {"true_error", timing_document(run.true_error.seconds)}};
  return d;
}

Json scaling_document(const StudyRecord& record) {
  // The threshold shares one object with the figures, so no figure may have this text as its key.
  Json scaling = {{"fitted_from_unknowns", kFittedFrom}};
  for (const ScalingFigure& figure : scaling_figures()) {
    // Seconds that grow as N^1.2 grow as N^0.2 per unknown, so this exponent follows from the
    // other. The conversion to a string makes the test compare the text and not two pointers.
    if (std::string(figure.key) == "seconds_per_unknown") continue;  // the seconds' exponent less 1
    Json exponents = Json::object();
    // A line without a fitted law keeps its key, with null for the exponent.
    for (const ScalingLine& line : scaling_lines(record, figure))
      exponents[line_key(line)] = line.law ? Json(line.law->exponent) : Json(nullptr);
    scaling[figure.key] = std::move(exponents);
  }
  return scaling;
}

Json speedup_document(const StudyRecord& record) {
  Json all = Json::object();
  // Both keys are written even when a series has no lines, in which case its array is empty.
  for (const Scaling series : {Scaling::strong, Scaling::weak}) {
    Json lines = Json::array();
    for (const Speedup& speedup : speedups(record, series)) {
      // JSON keys are text, so the process counts become strings, as in {"1": 1.0, "2": 1.9}, in
      // the order of the points.
      Json points = Json::object();
      for (const Speedup::Point& point : speedup.points)
        points[std::to_string(point.processes)] = point.ratio;
      lines.push_back({{"method", speedup.method}, {"label", speedup.label}, {"ratio", points}});
    }
    all[series_name(series)] = std::move(lines);
  }
  return all;
}

// Reading: a field of the wrong kind, or missing, throws.
std::optional<std::int64_t> count_of(const Json& value) {
  // Null is the one accepted way to say there is no value; a missing key has already thrown in the
  // caller's at().
  if (value.is_null()) return std::nullopt;
  return value.get<std::int64_t>();
}
std::optional<double> number_of(const Json& value) {
  if (value.is_null()) return std::nullopt;
  return value.get<double>();
}
std::optional<Timing> timing_of(const Json& value) {
  if (value.is_null()) return std::nullopt;
  // Once there is a timing, all four of its fields are required.
  return Timing{value.at("median").get<double>(), value.at("min").get<double>(),
                value.at("max").get<double>(), value.at("repeats").get<int>()};
}
Scaling series_of(const Json& value) {
  const std::string name = value.get<std::string>();
  // The names come from series_name, which the writer uses too, so the two directions cannot drift
  // apart.
  for (const Scaling series : {Scaling::sizes, Scaling::strong, Scaling::weak})
    if (name == series_name(series)) return series;
  throw std::runtime_error("a run's series is '" + name + "'");
}

// Rebuilds one run, without placing it under its grid. `studies` is how many studies were read
// before, the bound for the run's index.
RunResult read_run(const Json& d, int studies) {
  RunResult run;
  const auto method = method_by_key(d.at("key").get<std::string>());
  if (!method) throw std::runtime_error("a run's method is unknown");
  run.family = method->family;
  run.kind = method->kind;
  run.processes = d.at("processes").get<int>();
  // Name and label are worked out again from the key and the processes. The stored name serves
  // only as a check, so renaming a method makes older documents fail here.
  run.method = method_name(run.family, run.processes);
  run.label = method_label(run.family, run.processes);
  if (d.at("method").get<std::string>() != run.method)
    throw std::runtime_error("a run's method does not match its key");
  run.grid = {d.at("nx").get<std::int64_t>(), d.at("ny").get<std::int64_t>()};
  run.series = series_of(d.at("series"));
  run.study = d.at("study").get<int>();
  // With two studies the valid indices are 0 and 1.
  if (run.study < 0 || run.study >= studies) throw std::runtime_error("a run names no study");
  run.residual.iterations = count_of(d.at("iterations"));
  run.true_error.iterations = count_of(d.at("true_error_iterations"));
  const Json& timing = d.at("timing");
  // The setup is not optional in a run, so a null becomes a default Timing.
  run.setup = timing_of(timing.at("setup")).value_or(Timing{});
  run.residual.seconds = timing_of(timing.at("solve"));
  run.true_error.seconds = timing_of(timing.at("true_error"));
  run.memory_bytes = d.at("memory_bytes").get<std::uint64_t>();
  run.capped = d.at("capped").get<bool>();
  run.iterations_made = d.at("iterations_made").get<std::int64_t>();
  // On null the four extrapolated fields stay empty.
  if (const Json& e = d.at("extrapolated"); !e.is_null()) {
    run.residual.extrapolated_iterations = count_of(e.at("iterations"));
    run.true_error.extrapolated_iterations = count_of(e.at("true_error_iterations"));
    run.residual.extrapolated_seconds = number_of(e.at("solve_seconds"));
    run.true_error.extrapolated_seconds = number_of(e.at("true_error_seconds"));
  }
  run.observed_factor = number_of(d.at("observed_factor"));
  run.final_error = number_of(d.at("final_error")).value_or(0);
  run.final_residual = number_of(d.at("final_residual")).value_or(0);
  if (const Json& f = d.at("failure"); !f.is_null()) run.failure = f.get<std::string>();
  return run;
}

// Studies come first, then grids, then runs, because a run is checked against the number of
// studies and attached to a grid already read. Anything amiss throws, and read_study turns that
// into a message.
StudyRecord read_record(const Json& document) {
  if (document.at("program") != "varno-study") throw std::runtime_error("it is not a study's");
  StudyRecord record;
  for (const Json& s : document.at("studies")) {
    StudyFacts facts;
    // These are filled by position and six of them are strings, so two in the wrong order would
    // still compile. The order must follow the members of the facts.
    facts.facts = {s.at("version").get<std::string>(), s.at("started").get<std::string>(),
                   s.at("processor").get<std::string>(), s.at("compiler").get<std::string>(),
                   s.at("build_type").get<std::string>(), s.at("flags").get<std::string>(),
                   std::nullopt};  // the study's runs are never paced
    facts.processes = s.at("processes").get<int>();
    facts.load = s.at("load").get<std::string>();
    record.studies.push_back(std::move(facts));
  }
  for (const Json& g : document.at("grids")) {
    GridResult grid;
    grid.grid = {g.at("nx").get<std::int64_t>(), g.at("ny").get<std::int64_t>()};
    grid.processes = g.at("processes").get<int>();
    grid.series = series_of(g.at("series"));
    grid.start_error = g.at("start_error").get<double>();
    grid.exact_residual = g.at("exact_residual").get<double>();
    // Stored without runs, which the next loop adds.
    record.grids.push_back(grid);
  }
  for (const Json& d : document.at("runs")) {
    RunResult run = read_run(d, static_cast<int>(record.studies.size()));
    // The sides alone do not identify a grid: the same one on 4 processes may stand in both the
    // strong and the weak series. The first match takes the run.
    const auto grid = std::ranges::find_if(record.grids, [&](const GridResult& g) {
      return g.grid == run.grid && g.processes == run.processes && g.series == run.series;
    });
    if (grid == record.grids.end()) throw std::runtime_error("a run's grid is not among the grids");
    grid->runs.push_back(std::move(run));
  }
  return record;
}

}  // namespace

// The targets, the scaling and the speedup are for readers of the document; read_record does not
// read them back, since the last two are worked out from the record each time.
nlohmann::ordered_json study_document(const StudyRecord& record) {
  Json document = Json::object();
  document["program"] = "varno-study";
  document["targets"] = {{"true_error_factor", kStoppingFactor}, {"relative_residual", kResidualTarget}};
  Json studies = Json::array();
  // A run refers to its study by position in this array, so the order must be kept. The
  // processor's name is made valid UTF-8 because the JSON library by default throws on other bytes
  // when it writes the text.
  for (const StudyFacts& s : record.studies)
    studies.push_back({{"version", s.facts.version},
                       {"started", s.facts.started},
                       {"processor", documents::valid_utf8(s.facts.processor)},
                       {"compiler", s.facts.compiler},
                       {"build_type", s.facts.build_type},
                       {"flags", s.facts.flags},
                       {"processes", s.processes},
                       {"load", s.load}});
  document["studies"] = std::move(studies);
  Json grids = Json::array(), runs = Json::array();
  for (const GridResult& grid : record.grids) {
    grids.push_back({{"nx", grid.grid.nx},
                     {"ny", grid.grid.ny},
                     {"unknowns", grid.grid.unknowns()},
                     {"processes", grid.processes},
                     {"series", series_name(grid.series)},
                     {"exact", "sine_transform"},
                     {"start_error", grid.start_error},
                     {"exact_residual", grid.exact_residual}});
    // Runs of all the grids go into one flat list beside the grids, in grid order, and not inside
    // them.
    for (const RunResult& run : grid.runs) runs.push_back(run_document(run, grid));
  }
  document["grids"] = std::move(grids);
  document["runs"] = std::move(runs);
  document["scaling"] = scaling_document(record);
  document["speedup"] = speedup_document(record);
  return document;
}

std::variant<StudyRecord, std::string> read_study(const std::string& text) {
  // With exceptions turned off, text that does not parse gives a discarded value, tested next,
  // instead of a throw.
  const Json document = Json::parse(text, nullptr, false);
  if (document.is_discarded()) return std::string("it is not JSON");
  // The library's own errors and the ones thrown above all derive from std::exception, so the
  // caller gets either a complete record or a reason, such as "it is not as this program writes it
  // (a run names no study)".
  try {
    return read_record(document);
  } catch (const std::exception& e) {
    return std::string("it is not as this program writes it (") + e.what() + ")";
  }
}

}  // namespace study
