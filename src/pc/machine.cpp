// The stand-in PC's services, held in memory.
#include "pc/machine.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace pc {
namespace {

// Each thread has its own current machine, so that a run off the screen on
// another thread uses a machine of its own.
constinit thread_local Machine* installed = nullptr;

constexpr std::uint16_t kColourSegment = 0xB800;
constexpr std::uint16_t kMonoSegment = 0xB000;

Host& no_one_at_the_machine() {
  static Host host;
  return host;
}

}  // namespace

// With nobody to press a key, a request that may wait ends the input, so that wait_key can answer
// Enter instead of asking for ever; a poll leaves the machine as it is.
void Host::fetch_keys(Machine& machine, bool wait) {
  if (wait) machine.end_input();
}

void Host::wait_until(Machine& machine, Instant until) {
  (void)machine;
  std::this_thread::sleep_until(until);
}

Machine::Machine(Host& host, Options options)
    : host_(host), options_(options) { colour_.fill(kBlank), mono_.fill(kBlank); }

Machine::Machine(Host& host) : Machine(host, Options{}) {}
Machine::Machine(Options options) : Machine(no_one_at_the_machine(), options) {}
Machine::Machine() : Machine(no_one_at_the_machine(), Options{}) {}

Machine& Machine::current() {
  if (installed == nullptr) throw std::logic_error("no machine installed");
  return *installed;
}

// Uses nest: each remembers the machine it replaced, null included, and its destructor puts that
// back, so they must end in reverse order and on the thread that made them.
Machine::Use::Use(Machine& machine) : previous_(installed) { installed = &machine; }
Machine::Use::~Use() { installed = previous_; }

Machine::ModeAndPage Machine::video_mode() const { return {mode_, page_}; }

void Machine::set_cursor(std::uint8_t page, std::uint8_t row, std::uint8_t column) {
  // The screen is 80 by 25; the stand-in keeps every cursor on it.
  cursors_[page & 7] = {std::min<std::uint8_t>(row, kRows - 1),
                        std::min<std::uint8_t>(column, kColumns - 1)};
  notify();
}

Cursor Machine::cursor(std::uint8_t page) const { return cursors_[page & 7]; }

// The page number wraps at 8, so page 9 is page 1; mode 7 has one page here and ignores the
// number.
std::span<Cell> Machine::page_cells(std::uint8_t page) {
  if (mode_ == 7) return std::span<Cell>(mono_).first(kCells);
  return std::span<Cell>(colour_).subspan((page & 7) * kPageCells, kCells);
}

std::span<const Cell> Machine::shown_page() const {
  return const_cast<Machine*>(this)->page_cells(page_);
}

std::span<const Cell> Machine::shown_row(int row) const {
  return shown_page().subspan(static_cast<std::size_t>(row) * kColumns, kColumns);
}

std::string Machine::row_text(int row) const {
  std::string text;
  for (Cell cell : without_trailing_blanks(shown_row(row))) text.push_back(static_cast<char>(code_of(cell)));
  return text;
}

void Machine::scroll_up(std::uint8_t lines, std::uint8_t attribute, std::uint8_t top,
                        std::uint8_t left, std::uint8_t bottom, std::uint8_t right) {
  scroll_page(page_, lines, attribute, top, left, bottom, right);
}

// The rows that leave the top of the shown page are told to the front end.
void Machine::scroll_page(std::uint8_t page, std::uint8_t lines, std::uint8_t attribute,
                          std::uint8_t top, std::uint8_t left, std::uint8_t bottom,
                          std::uint8_t right) {
  bottom = std::min<std::uint8_t>(bottom, kRows - 1);
  right = std::min<std::uint8_t>(right, kColumns - 1);
  if (top > bottom || left > right) return;
  auto cells = page_cells(page);
  const int height = bottom - top + 1;
  const bool clear = lines == 0 || lines >= height;
  // Where the cells start is compared, not the page number: in mode 7 every number leads to the
  // same cells.
  const bool shown = cells.data() == shown_page().data();
  // This must come before the copy below, which overwrites the rows. A clear by 0 lines reports
  // nothing, and a count past the window is cut to it: 30 lines over 25 rows report 25.
  if (shown && lines != 0 && top == 0 && left == 0 && right == kColumns - 1) {
    for (int r = 0; r < std::min<int>(lines, height); ++r)
      host_.row_leaving(cells.subspan(r * kColumns, kColumns));
  }
  if (clear) lines = static_cast<std::uint8_t>(height);
  const Cell blank = static_cast<Cell>(attribute << 8 | ' ');
  // Going down the rows reads each source row before it is overwritten. With 2 lines over rows 0
  // to 24, row 22 takes row 24 and rows 23 and 24 become blank; in a clear every source lies below
  // the window, so all its rows do.
  for (int r = top; r <= bottom; ++r) {
    const int from = r + lines;
    for (int c = left; c <= right; ++c)
      cells[r * kColumns + c] = from <= bottom ? cells[from * kColumns + c] : blank;
  }
  notify();
}

void Machine::line_feed(std::uint8_t page) {
  Cursor& at = cursors_[page & 7];
  if (at.row < kRows - 1) {
    ++at.row;
  } else {
    scroll_page(page, 1, 0x07, 0, 0, kRows - 1, kColumns - 1);
  }
}

void Machine::teletype(std::uint8_t code, std::uint8_t page) {
  Cursor& at = cursors_[page & 7];
  switch (code) {
    case 0x07:  // bell: nothing to show
      break;
    case 0x08:
      if (at.column > 0) --at.column;
      break;
    case 0x0D:
      at.column = 0;
      break;
    case 0x0A:
      line_feed(page);
      break;
    default: {
      // The attribute already in the cell is kept. A character in column 79 moves the cursor on at
      // once, so one written at row 24, column 79 scrolls the page.
      Cell& cell = page_cells(page)[at.row * kColumns + at.column];
      cell = static_cast<Cell>((cell & 0xFF00) | code);
      if (++at.column == kColumns) {
        at.column = 0;
        line_feed(page);
      }
    }
  }
  notify();
}

std::span<Cell> Machine::text_memory(std::uint16_t segment) {
  // A segment is 16 bytes, 8 cells, from the start of its adapter's buffer.
  auto from = [](std::span<Cell> buffer, std::size_t segments) {
    // Segment B80Ah is 10 segments in, and 10 * 8 gives cell 80, the start of row 1. A start at or
    // past the buffer's end gives an empty span.
    const std::size_t cell = segments * 8;
    return cell < buffer.size() ? buffer.subspan(cell) : std::span<Cell>();
  };
  if (segment >= kColourSegment) return from(colour_, segment - kColourSegment);
  if (segment >= kMonoSegment) return from(mono_, segment - kMonoSegment);
  return {};
}

std::uint8_t Machine::in(std::uint16_t port) const {
  switch (port) {
    case 0x3DA:
    case 0x3BA:
      return 0x09;  // a vertical retrace is always under way
    case 0x3D8:
      return colour_mode_control_;
    case 0x3B8:
      return mono_mode_control_;
    default:
      return 0xFF;
  }
}

void Machine::out(std::uint16_t port, std::uint8_t value) {
  if (port == 0x3D8) colour_mode_control_ = value;
  if (port == 0x3B8) mono_mode_control_ = value;
  if (options_.record_io) io_log_.push_back({IoEvent::kPortWrite, port, value});
}

void Machine::disable_interrupts() {
  interrupts_enabled_ = false;
  if (options_.record_io) io_log_.push_back({IoEvent::kDisable});
}

void Machine::enable_interrupts() {
  interrupts_enabled_ = true;
  if (options_.record_io) io_log_.push_back({IoEvent::kEnable});
  // Writes through a span from text_memory notify nobody by themselves; a program that makes them
  // with interrupts disabled has them noticed here.
  notify();
}

std::uint8_t Machine::wait_key() {
  // Keys already queued are handed out before the end of input counts. The loop is needed because
  // a fetch may come back without a key, as after an interrupted read.
  while (keys_.empty()) {
    if (end_of_input_) return 0x0D;
    host_.fetch_keys(*this, true);
  }
  const std::uint8_t code = keys_.front();
  keys_.pop_front();
  return code;
}

bool Machine::key_waiting() {
  host_.fetch_keys(*this, false);
  return !keys_.empty();
}

#if defined(__i386__) || defined(__x86_64__)
void Machine::fninit() {
  if (options_.coprocessor_fitted) asm volatile("fninit");
}
// Without a coprocessor `word` keeps the caller's value: HAS87 passes 0, which fails its control
// word test, and so it returns 0.
void Machine::fnstcw(std::uint16_t& word) {
  if (options_.coprocessor_fitted) asm volatile("fnstcw %0" : "=m"(word));
}
void Machine::fnstsw(std::uint16_t& word) {
  if (options_.coprocessor_fitted) asm volatile("fnstsw %0" : "=m"(word));
}
#else
// No x87 unit to probe: answer as an initialised 8087 would.
void Machine::fninit() {}
// 037Fh masked with 1F3Fh is 033Fh, which is what control_word_answers looks for.
void Machine::fnstcw(std::uint16_t& word) {
  if (options_.coprocessor_fitted) word = 0x037F;
}
void Machine::fnstsw(std::uint16_t& word) {
  if (options_.coprocessor_fitted) word = 0;
}
#endif

TimeOfDay Machine::time_of_day() const { return fixed_clock_ ? *fixed_clock_ : local_time_of_day(); }

void Machine::work_from_now() {
  if (pace_) pace_->start_now();
}

// Without a pace the work takes no time; with one, the host is asked to wait only when the pace
// returns an instant.
void Machine::work(double operations) {
  if (!pace_) return;
  if (const std::optional<Instant> until = pace_->after(operations)) host_.wait_until(*this, *until);
}

}  // namespace pc
