// Reading the study's command line.
#include "study/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "format/numbers.h"

namespace study {
namespace {

// Turns the command line into a Request by small parsers, one for each form of value, that return
// nullopt on bad text and leave the wording of the refusal to read_options. That function walks
// the arguments once, filling Options, and returns at the first thing it cannot accept. Rules that
// tie options to each other wait until the walk is over, so the options may come in any order. The
// usage text draws on the same default sides and method table as the parsing.
constexpr std::string_view kDefaultSides = "80..320";
// Past this a side is a typing mistake: the memory check refuses far smaller grids.
constexpr std::int64_t kLargestSide = 1'000'000'000;

// side: digits, 3 to kLargestSide
std::optional<std::int64_t> side(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so 80a parses as 80 and is refused
  // only because the end was not reached. Empty text and a number too large for 64 bits come back
  // as errors.
  if (error != std::errc{} || end != text.data() + text.size() || text.starts_with('+'))
    return std::nullopt;
  // With the outer nodes fixed, 3 is the shortest side that leaves an unknown: 3 - 2 = 1. This
  // also refuses negative numbers, which from_chars reads.
  if (value < 3 || value > kLargestSide) return std::nullopt;
  return value;
}

// The parts are views into `text`, which must outlive them. Empty parts are kept, so the result
// has at least one part, and a trailing comma gives an empty last item that the list parsers
// refuse.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    // At the last part `end` is npos, and substr cuts the oversized count down to what is left.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// grids: NXxNY [, NXxNY]...
std::optional<std::vector<Grid>> grid_list(std::string_view text) {
  std::vector<Grid> grids;
  for (std::string_view item : split(text, ',')) {
    const std::size_t x = item.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    // Only the first x separates: 80x90x100 leaves 90x100 for the second side, which is refused.
    const auto nx = side(item.substr(0, x)), ny = side(item.substr(x + 1));
    if (!nx || !ny) return std::nullopt;
    grids.push_back({*nx, *ny});
  }
  return grids;
}

// sides: FIRST..LAST, the squares FIRST, 2 FIRST, 4 FIRST, ... up to LAST
std::optional<std::vector<Grid>> doubling_sides(std::string_view text) {
  const std::size_t dots = text.find("..");
  if (dots == std::string_view::npos) return std::nullopt;
  const auto first = side(text.substr(0, dots)), last = side(text.substr(dots + 2));
  if (!first || !last || *first > *last) return std::nullopt;
  std::vector<Grid> grids;
  // 80..320 gives 80, 160 and 320; 80..300 stops at 160, as LAST need not be hit. Sides are at
  // most kLargestSide, so the doubling cannot overflow.
  for (std::int64_t n = *first; n <= *last; n *= 2) grids.push_back({n, n});
  return grids;
}

// methods: all | KEY [, KEY]...
std::optional<std::vector<Method>> method_list(std::string_view text) {
  // The word counts only alone: in all,cg it is looked up as a key and refused. A key given twice
  // is kept twice.
  if (text == "all") return std::vector<Method>(all_methods().begin(), all_methods().end());
  std::vector<Method> methods;
  for (std::string_view key : split(text, ',')) {
    const auto method = method_by_key(key);
    if (!method) return std::nullopt;
    methods.push_back(*method);
  }
  return methods;
}

// seconds: a positive decimal number
std::optional<double> seconds(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  // from_chars also reads inf and nan, which would otherwise pass as a budget.
  if (!std::isfinite(value) || value <= 0) return std::nullopt;
  return value;
}

std::string method_keys() {
  std::string keys;
  for (const Method& method : all_methods()) keys += (keys.empty() ? "" : ", ") + std::string(method.key);
  return keys;
}

}  // namespace

const std::string& usage() {
  // Built at the first call and kept for the rest of the program, so the reference stays valid.
  static const std::string text =
      "usage: varno-study [--grids NXxNY,...] [--sides FIRST..LAST] [--methods KEY,...]\n"
      "                   [--budget SECONDS] [--scaling strong | --scaling weak\n"
      "                   [--per-process SIDE]] [--report DIR] | --help | --version\n"
      "\n"
      "Solves the model problem of varno (Laplace's equation on NX by NY nodes, 1 on\n"
      "the first row and column, 0 on the last, from the same start) on grids past\n"
      "the screen's 80 a side, with today's methods beside the program's three, on\n"
      "PETSc; run it as mpiexec -n P varno-study ... for P processes. Each run goes\n"
      "until its true error has fallen to " + format::stopping_factor() +
      " of its start and its relative\n"
      "residual to 1e-8.\n"
      "\n"
      "--grids    the grids, as NXxNY (nodes, 3 or more each way)\n"
      "--sides    the square grids FIRST, 2 FIRST, 4 FIRST, ... up to LAST\n"
      "           (default " + std::string(kDefaultSides) + ")\n"
      "--methods  all (the default) or some of: " + method_keys() + "\n"
      "--budget   the seconds a run may iterate (default 60); a run cut short says\n"
      "           so, with the counts its observed factor extrapolates\n"
      "--scaling  strong: one grid, run on each number of processes in turn;\n"
      "           weak: SIDE^2 unknowns per process (--per-process, default 640)\n"
      "--report   writes study.json, a page and its pictures in DIR, merged with\n"
      "           a study already there\n";
  return text;
}

Grid weak_grid(std::int64_t side, int columns, int rows) {
  // The 2 adds the boundary nodes, which are no unknowns. Side 640 on 2 by 3 processes gives 1282
  // by 1922 nodes, so 1280 * 1920 unknowns, 640 * 640 for each of the six.
  return {side * columns + 2, side * rows + 2};
}

Request read_options(std::span<const std::string> arguments) {
  Options options;
  std::optional<std::vector<Grid>> grids;
  bool per_process_given = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i], value;
    // Takes effect at once: what follows is not read, but a mistake before it has already been
    // refused.
    if (argument == "--help") return Help{};
    if (argument == "--version") return Version{};
    // The first equals sign splits, so --report=a=b names the directory a=b.
    const std::size_t equals = argument.find('=');
    const bool inline_value = argument.starts_with("--") && equals != std::string_view::npos;
    if (inline_value) {
      value = argument.substr(equals + 1);
      argument = argument.substr(0, equals);
    }
    static constexpr std::string_view kTakingValues[] = {
        "--grids", "--sides", "--methods", "--budget", "--scaling", "--per-process", "--report"};
    bool takes_value = false;
    for (std::string_view name : kTakingValues) takes_value = takes_value || argument == name;
    // Tested before a value is taken, and quoted as typed: --help=x ends here, since --help takes
    // no value.
    if (!takes_value) return Refusal{"unknown argument '" + std::string(arguments[i]) + "'"};
    if (!inline_value) {
      if (i + 1 == arguments.size()) return Refusal{std::string(argument).append(" needs a value")};
      // Steps past the value so that the loop does not read it as an option; it is taken even if
      // it begins with dashes.
      value = arguments[++i];
    }
    const std::string quoted = std::string("'").append(value).append("'");
    if (argument == "--grids" || argument == "--sides") {
      // Both options fill the same variable, so giving either twice or both together is refused.
      // For the other options the last one given holds.
      if (grids) return Refusal{"give the grids once, with --grids or --sides"};
      grids = argument == "--grids" ? grid_list(value) : doubling_sides(value);
      if (!grids)
        return Refusal{argument == "--grids"
                           ? "--grids takes NXxNY,... with 3 or more nodes each way, not " + quoted
                           : "--sides takes FIRST..LAST, 3 <= FIRST <= LAST, not " + quoted};
    } else if (argument == "--methods") {
      const auto methods = method_list(value);
      if (!methods) return Refusal{"--methods takes all or some of " + method_keys() + ", not " + quoted};
      options.methods = *methods;
    } else if (argument == "--budget") {
      const auto budget = seconds(value);
      if (!budget) return Refusal{"--budget takes a positive number of seconds, not " + quoted};
      options.budget_seconds = *budget;
    } else if (argument == "--scaling") {
      if (value == "strong") options.scaling = Scaling::strong;
      else if (value == "weak") options.scaling = Scaling::weak;
      else return Refusal{"--scaling takes strong or weak, not " + quoted};
    } else if (argument == "--per-process") {
      const auto per_process = side(value);
      if (!per_process) return Refusal{"--per-process takes a side of 3 or more, not " + quoted};
      options.per_process_side = *per_process;
      // The flag is needed because an explicit 640 looks the same as the default.
      per_process_given = true;
    } else {
      if (value.empty()) return Refusal{"--report needs a directory"};
      options.report = std::string(value);
    }
  }
  // Empty means that --methods was not given, as method_list never returns an empty list.
  if (options.methods.empty()) options.methods = *method_list("all");
  if (per_process_given && options.scaling != Scaling::weak)
    return Refusal{"--per-process belongs to --scaling weak"};
  if (options.scaling == Scaling::weak) {
    if (grids) return Refusal{"--scaling weak sizes its grid itself, from --per-process"};
    // Leaves the grids empty; weak_grid sizes the grid once the layout of the processes is known.
    return options;
  }
  options.grids = grids ? *grids : *doubling_sides(kDefaultSides);
  // The default sides make three grids, so a strong study has to name its own. The count decides,
  // not the option: --sides 80..100 passes, as it gives only 80.
  if (options.scaling == Scaling::strong && options.grids.size() != 1)
    return Refusal{"--scaling strong takes one grid"};
  return options;
}

}  // namespace study
