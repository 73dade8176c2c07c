// The pictures: line plots with legends and a shaded contour map, each one
// PLplot stream writing one SVG text into memory.
#include "report/plots.h"

#include <plstream.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <string_view>

#include "solvers/band.h"

namespace report {
namespace {

constexpr int kWidth = 800, kHeight = 600;  // the SVG page in points

// Colour map 0: the ground, the ink, and the three solvers' lines in the
// driver's order.
constexpr PLINT kGround = 0, kInk = 1;
constexpr PLINT kSolverColour[3] = {2, 3, 4};
struct Rgb {
  PLINT red, green, blue;
};
constexpr Rgb kGroundRgb{255, 255, 255}, kInkRgb{0, 0, 0};
constexpr Rgb kSolverRgb[3] = {{200, 40, 40}, {30, 120, 200}, {20, 150, 60}};

// PLplot's line styles, line widths and symbols, by their codes.
constexpr PLINT kSolid = 1, kDashed = 2;
constexpr PLFLT kSolverLine = 2, kThinLine = 1;
constexpr PLINT kDot = 17, kStar = 18;  // a filled circle, a filled star
constexpr PLFLT kStarScale = 2.5;       // the true error's star, against the usual size

// The solution the map shows: the conjugate gradient's, as the screen's map.
constexpr solvers::Solver kMapped = solvers::Solver::kHestenesStiefel;

// What the library said when it last broke an operation off, and who hears
// it before it ends the process.
std::string complaint;
std::function<void(const std::string&)> fatal_error;

void note_complaint(const char* words) {
  if (complaint.empty()) complaint = words;
}

// PLplot ends the process with the status this returns.
int end_of_process(const char* words) {
  if (fatal_error) fatal_error(words);
  return 1;
}

// Once a process, before the library's first use: its support files (fonts,
// colour maps) from its installed data directory, which it searches only
// after the working directory unless PLPLOT_LIB names it, and a setting of
// the user's own kept; its errors heard, not printed.
void set_up_library() {
  [[maybe_unused]] static const bool done = [] {
    ::setenv("PLPLOT_LIB", VARNO_PLPLOT_DATA, 0);  // VARNO_PLPLOT_DATA comes from the build
    ::plsabort(note_complaint);
    ::plsexit(end_of_process);
    return true;
  }();
}

// Whether the library has its SVG device. Named but missing, the device is
// asked for on standard input and output.
bool has_svg_device() {
  constexpr int kMost = 128;  // more than the library's devices
  const char* menus[kMost];
  const char* names[kMost];
  const char** menu_list = menus;
  const char** name_list = names;
  int count = kMost;
  ::plgDevs(&menu_list, &name_list, &count);
  return std::any_of(names, names + count,
                     [](const char* name) { return std::string_view(name) == "svg"; });
}

// An SVG picture drawn into memory. PLplot closes the stream's file when
// the stream ends, which completes the text.
class Svg {
 public:
  // A page `panels` pictures wide; `subpages` false when the caller places
  // the panels' viewports on the one page itself.
  explicit Svg(int panels, bool subpages = true) {
    set_up_library();
    complaint.clear();
    if (!has_svg_device())
      throw PlottingError(complaint.empty() ? "the plotting library has no svg device"
                                            : "the plotting library failed: " + complaint);
    file_ = open_memstream(&text_, &size_);
    if (file_ == nullptr) throw std::bad_alloc();  // else PLplot would ask for a file name
    stream_ = std::make_unique<plstream>();
    configure(*stream_, panels, subpages);
  }
  ~Svg() { std::free(text_); }
  Svg(const Svg&) = delete;
  Svg& operator=(const Svg&) = delete;
  plstream& operator*() { return *stream_; }
  plstream* operator->() { return stream_.get(); }
  // Ends the stream and hands over the SVG text; a picture the library
  // broke off is none.
  std::string finish() {
    stream_.reset();
    if (!complaint.empty()) throw PlottingError("the plotting library failed: " + complaint);
    return text_ != nullptr ? std::string(text_, size_) : std::string();
  }

 private:
  // White ground, black ink, the solvers' colours, `panels` side by side.
  void configure(plstream& pls, int panels, bool subpages);

  char* text_ = nullptr;
  std::size_t size_ = 0;
  FILE* file_ = nullptr;
  std::unique_ptr<plstream> stream_;
};

void Svg::configure(plstream& pls, int panels, bool subpages) {
  pls.sdev("svg");
  pls.sfile(file_);
  pls.spage(0, 0, kWidth * panels, kHeight, 0, 0);
  pls.scolbg(kGroundRgb.red, kGroundRgb.green, kGroundRgb.blue);
  pls.scol0(kInk, kInkRgb.red, kInkRgb.green, kInkRgb.blue);
  for (int s = 0; s < 3; ++s)
    pls.scol0(kSolverColour[s], kSolverRgb[s].red, kSolverRgb[s].green, kSolverRgb[s].blue);
  pls.ssub(subpages ? panels : 1, 1);
}

// Log10 of the positive finite values, the others left out of the range.
struct LogRange {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  void take(double value) {
    if (!(value > 0) || !std::isfinite(value)) return;
    low = std::min(low, std::log10(value));
    high = std::max(high, std::log10(value));
  }
  // The range padded to whole decades, one decade when nothing was taken.
  std::pair<double, double> decades() const {
    if (low > high) return {-1, 0};
    double from = std::floor(low), to = std::ceil(high);
    if (from == to) to = from + 1;
    return {from, to};
  }
};

// The shading of values: dark blue through green to yellow, light for the
// high values.
void shade_dark_to_light(plstream& pls) {
  PLFLT at[] = {0, 0.25, 0.5, 0.75, 1};
  PLFLT red[] = {0.27, 0.23, 0.13, 0.37, 0.99}, green[] = {0.00, 0.32, 0.57, 0.79, 0.91},
        blue[] = {0.33, 0.55, 0.55, 0.38, 0.14};
  pls.scmap1n(256);
  pls.scmap1l(true, 5, at, red, green, blue, nullptr);
}

// A colour bar of shaded bands: where it stands and how it is labelled.
struct ColourBar {
  const char* label;   // below the bar
  const char* axis;    // PLplot's options for its value axis
  PLINT options = 0;   // added to PL_COLORBAR_SHADE
  PLINT position = 0;  // PLplot's: 0 is right of the viewport
  PLFLT x = 0;         // its distance from the viewport
  PLFLT width = 0, height = 0;
  PLFLT tick = 0;  // the step between labelled values; 0 leaves it to PLplot
};

// A colour bar of the shaded bands between `edges`, in the ink's colour.
void colour_bar(plstream& pls, std::span<PLFLT> edges, const ColourBar& bar) {
  PLINT label_options[] = {PL_COLORBAR_LABEL_BOTTOM};
  const char* labels[] = {bar.label};
  const char* axis_options[] = {bar.axis};
  PLFLT ticks[] = {bar.tick};
  PLINT subticks[] = {0}, values_count[] = {static_cast<PLINT>(edges.size())};
  PLFLT* values[] = {edges.data()};
  PLFLT bar_width = 0, bar_height = 0;
  // On the ground, boxed in solid ink, no caps, no contours; one label and
  // one axis.
  pls.colorbar(&bar_width, &bar_height, PL_COLORBAR_SHADE | bar.options, bar.position, bar.x, 0,
               bar.width, bar.height, kGround, kInk, kSolid, 0, 0, 0, 0, 1, label_options,
               labels, 1, axis_options, ticks, subticks, values_count, values);
}

// Grid indices from 0 to the grid's I and J from 1.
void one_based(PLFLT i, PLFLT j, PLFLT* x, PLFLT* y, PLPointer) { *x = i + 1, *y = j + 1; }

// A legend of the three solvers' lines inside the plot, at `position`.
void legend(plstream& pls, PLINT position) {
  PLINT options[3], colours[3], styles[3] = {kSolid, kSolid, kSolid};
  PLFLT widths[3] = {kSolverLine, kSolverLine, kSolverLine};
  const char* names[3];
  for (int s = 0; s < 3; ++s) {
    options[s] = PL_LEGEND_LINE;
    colours[s] = kSolverColour[s];
    names[s] = solver_name(static_cast<solvers::Solver>(s));
  }
  PLFLT width = 0, height = 0;
  // 0.02 in from the corner, lines 0.1 long, on the ground and boxed in
  // solid ink; the three entries in PLplot's layout, their text 1.0 from the
  // lines, 0.8 high, 2.0 apart.
  pls.legend(&width, &height, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
             position | PL_POSITION_INSIDE, 0.02, 0.02, 0.1, kGround, kInk, kSolid, 0, 0, 3,
             options, 1.0, 0.8, 2.0, 0.0, colours, names, nullptr, nullptr, nullptr, nullptr,
             colours, styles, widths, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

void on_fatal_plotting_error(std::function<void(const std::string& words)> fatal) {
  fatal_error = std::move(fatal);
}

std::string convergence_svg(const GridRecord& grid) {
  LogRange range;
  std::size_t longest = 1;
  for (const RunRecord& run : grid.runs) {
    for (float e : run.history) range.take(e);
    range.take(solvers::kConvergence * run.err0);
    if (run.max_error) range.take(*run.max_error);
    longest = std::max(longest, run.history.size());
  }
  const auto [low, high] = range.decades();
  Svg pls(1);
  pls->init();
  pls->col0(kInk);
  const PLFLT last = static_cast<PLFLT>(longest) * 1.04;  // room for the last markers
  pls->env(1, last, low, high, 0, 20);  // 20: log scale on y
  const std::string title = "Convergence on the " + std::to_string(grid.nx) + " by " +
                            std::to_string(grid.ny) + " grid";
  pls->lab("iteration", "error measure ERRN; marker: max |x - x*| at the end", title.c_str());
  for (int s = 0; s < 3; ++s) {
    const RunRecord& run = grid.runs[s];
    pls->col0(kSolverColour[s]);
    pls->width(kSolverLine);
    pls->lsty(kSolid);
    // The history as runs of drawable points; a zero or NaN breaks the line.
    std::vector<PLFLT> x, y;
    auto flush = [&] {
      if (x.size() == 1) pls->poin(1, x.data(), y.data(), kDot);
      if (x.size() > 1) pls->line(static_cast<PLINT>(x.size()), x.data(), y.data());
      x.clear(), y.clear();
    };
    for (std::size_t i = 0; i < run.history.size(); ++i) {
      const double e = run.history[i];
      if (e > 0 && std::isfinite(e)) {
        x.push_back(static_cast<PLFLT>(i + 1));
        y.push_back(std::log10(e));
      } else {
        flush();
      }
    }
    flush();
    if (run.max_error && *run.max_error > 0 && std::isfinite(*run.max_error)) {
      // The run's true error, where its history ends.
      PLFLT mx = static_cast<PLFLT>(std::max<std::size_t>(run.history.size(), 1));
      PLFLT my = std::log10(*run.max_error);
      pls->ssym(0, kStarScale);
      pls->poin(1, &mx, &my, kStar);
      pls->ssym(0, 1);
    }
    const double stop = solvers::kConvergence * run.err0;  // the stopping level, dashed
    if (stop > 0 && std::isfinite(stop)) {
      pls->lsty(kDashed);
      pls->width(kThinLine);
      PLFLT sx[2] = {1, static_cast<PLFLT>(longest)}, sy[2] = {std::log10(stop), std::log10(stop)};
      pls->line(2, sx, sy);
      pls->lsty(kSolid);
    }
  }
  pls->width(kThinLine);
  pls->col0(kInk);
  legend(*pls, PL_POSITION_TOP | PL_POSITION_RIGHT);
  return pls.finish();
}

std::string map_svg(const GridRecord& grid) {
  const std::vector<float>& x = grid.solutions[static_cast<int>(kMapped)];
  const int nx = grid.nx, ny = grid.ny;
  float minimum = std::numeric_limits<float>::infinity(), maximum = -minimum;
  for (float v : x)
    if (std::isfinite(v)) minimum = std::min(minimum, v), maximum = std::max(maximum, v);
  if (minimum > maximum) minimum = maximum = 0;
  // The map's ten levels, min + d*(max - min)/9; a flat solution gets one band.
  constexpr int kLevels = 10;
  PLFLT levels[kLevels];
  const double span = maximum > minimum ? maximum - minimum : 1.0;
  for (int d = 0; d < kLevels; ++d) levels[d] = minimum + span * d / (kLevels - 1);
  PLFLT** z = nullptr;
  Svg pls(1);
  pls->init();
  pls->Alloc2dGrid(&z, nx, ny);
  for (int I = 0; I < nx; ++I)
    for (int J = 0; J < ny; ++J) {
      const float v = x[J * nx + I];
      z[I][J] = std::isfinite(v) ? v : minimum;
    }
  pls->adv(0);
  pls->vpor(0.1, 0.82, 0.1, 0.9);
  pls->wind(1, nx, ny, 1);  // grid row 1 at the top
  shade_dark_to_light(*pls);
  pls->shades(z, nx, ny, nullptr, 1, nx, 1, ny, levels, kLevels, 1, 0, 0, plcallback::fill,
              true, nullptr, nullptr);
  pls->col0(kInk);
  pls->cont(z, nx, ny, 1, nx, 1, ny, levels, kLevels, one_based, nullptr);
  pls->box("bcnst", 0, 0, "bcnstv", 0, 0);
  const std::string title = std::string(solver_name(kMapped)) + " solution on the " +
                            std::to_string(nx) + " by " + std::to_string(ny) + " grid";
  pls->lab("column I", "row J", title.c_str());
  pls->schr(0, 0.75);
  pls->prec(1, 3);  // the levels' values to three decimals
  colour_bar(*pls, {levels, kLevels},
             {.label = "value",
              .axis = "bcvtm",
              .options = PL_COLORBAR_SHADE_LABEL,
              .x = 0.02,
              .width = 0.04,
              .height = 0.8});
  pls->Free2dGrid(z, nx, ny);
  return pls.finish();
}

std::string error_svg(const GridRecord& grid) {
  const int nx = grid.nx, ny = grid.ny;
  // One log scale for the three panels; an exact node sits at its bottom.
  LogRange range;
  for (const std::vector<float>& x : grid.solutions)
    for (std::size_t k = 0; k < grid.exact.size(); ++k) range.take(std::fabs(x[k] - grid.exact[k]));
  auto [low, high] = range.decades();
  low = std::max(low, high - 6);  // six decades below the largest error are enough to see
  // A band a decade, and two at the least: PLplot spreads its colours over
  // the bands but one.
  const int kBands = std::max(2, static_cast<int>(high - low));
  std::vector<PLFLT> edges(static_cast<std::size_t>(kBands) + 1);
  for (int b = 0; b <= kBands; ++b) edges[b] = low + (high - low) * b / kBands;
  // The three panels placed on one page: PLplot's colour bar finds its
  // place only on a page without subpages.
  Svg pls(3, false);
  pls->init();
  pls->adv(0);
  shade_dark_to_light(*pls);
  PLFLT** z = nullptr;
  pls->Alloc2dGrid(&z, nx, ny);
  for (int s = 0; s < 3; ++s) {
    for (int I = 0; I < nx; ++I)
      for (int J = 0; J < ny; ++J) {
        const double error = std::fabs(grid.solutions[s][J * nx + I] - grid.exact[J * nx + I]);
        const bool drawable = error > 0 && std::isfinite(error);
        z[I][J] = drawable ? std::clamp(std::log10(error), low, high) : low;
      }
    const double left = 0.06 + 0.31 * s;
    pls->vpor(left, left + 0.23, 0.18, 0.88);
    pls->wind(1, nx, ny, 1);  // grid row 1 at the top
    pls->shades(z, nx, ny, nullptr, 1, nx, 1, ny, edges.data(), kBands + 1, 1, 0, 0,
                plcallback::fill, true, nullptr, nullptr);
    pls->col0(kInk);
    pls->schr(0, 0.8);
    pls->box("bcnst", 0, 0, "bcnstv", 0, 0);
    const std::string title = std::string(solver_name(grid.runs[s].solver)) + " |x - x*|, " +
                              std::to_string(nx) + " by " + std::to_string(ny);
    pls->lab("column I", "row J", title.c_str());
  }
  // The colour bar of the common scale, beside the last panel, a label a decade.
  colour_bar(*pls, edges,
             {.label = "|x - x*|",
              .axis = "bcvtml",
              .position = PL_POSITION_RIGHT | PL_POSITION_OUTSIDE,
              .x = 0.01,
              .width = 0.015,
              .height = 0.73,
              .tick = 1});
  pls->Free2dGrid(z, nx, ny);
  return pls.finish();
}

std::string scaling_svg(const std::vector<GridRecord>& grids) {
  Svg pls(3);
  pls->init();
  pls->schr(0, 0.8);
  struct Panel {
    const char* label;
    double (*figure)(const RunRecord&);
  };
  const Panel panels[] = {
      {"iterations", [](const RunRecord& r) { return static_cast<double>(r.iterations); }},
      {"seconds", [](const RunRecord& r) { return r.seconds; }},
      {"max |x - x*|",
       [](const RunRecord& r) { return r.max_error.value_or(std::nan("")); }},
  };
  std::vector<const GridRecord*> by_nodes;
  for (const GridRecord& grid : grids) by_nodes.push_back(&grid);
  std::stable_sort(by_nodes.begin(), by_nodes.end(), [](const GridRecord* a, const GridRecord* b) {
    return a->nodes() < b->nodes();
  });
  for (const Panel& panel : panels) {
    LogRange nodes, figures;
    for (const GridRecord* grid : by_nodes) {
      nodes.take(grid->nodes());
      for (const RunRecord& run : grid->runs) figures.take(panel.figure(run));
    }
    const auto [x0, x1] = nodes.decades();
    const auto [y0, y1] = figures.decades();
    pls->col0(kInk);
    pls->env(x0, x1, y0, y1 + 1, 0, 30);  // 30: log scale on both axes; a decade for the legend
    pls->lab("nodes", panel.label, (std::string(panel.label) + " against nodes").c_str());
    for (int s = 0; s < 3; ++s) {
      std::vector<PLFLT> x, y;
      for (const GridRecord* grid : by_nodes) {
        const double figure = panel.figure(grid->runs[s]);
        if (!(figure > 0) || !std::isfinite(figure)) continue;
        x.push_back(std::log10(grid->nodes()));
        y.push_back(std::log10(figure));
      }
      pls->col0(kSolverColour[s]);
      pls->width(kSolverLine);
      if (!x.empty()) {
        pls->line(static_cast<PLINT>(x.size()), x.data(), y.data());
        pls->poin(static_cast<PLINT>(x.size()), x.data(), y.data(), kDot);
      }
      pls->width(kThinLine);
    }
    pls->col0(kInk);
    if (&panel == panels) legend(*pls, PL_POSITION_TOP | PL_POSITION_LEFT);
  }
  return pls.finish();
}

}  // namespace report
