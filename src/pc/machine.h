// The stand-in PC: what the old platform gave the program (BIOS video and
// keyboard, the text-mode buffers, the adapter ports, the interrupt flag, the
// time of day and the coprocessor), held in memory. A front end (Host) joins
// it to the real world; the program's routines only call the services here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pc/cell.h"
#include "pc/clock.h"
#include "pc/pace.h"

namespace pc {

struct Cursor {
  std::uint8_t row = 0, column = 0;
};

class Machine;

// What a front end supplies to the stand-in. The defaults suit a machine
// with no one at it: no keys ever arrive and nothing is shown.
class Host {
 public:
  virtual ~Host() = default;
  // Moves typed keys into the machine's keyboard buffer. With `wait`, waits
  // for a key or the end of input; returning without either is allowed, and
  // the machine then asks again.
  virtual void fetch_keys(Machine& machine, bool wait);
  // The top row of the shown page is about to scroll away.
  virtual void row_leaving(std::span<const Cell> row) { (void)row; }
  // Cells or the cursor changed; a chance to show them.
  virtual void touched(Machine& machine) { (void)machine; }
  // Holds the program until `until`, the end of a paced stretch of work
  // (Machine::work). By default it only sleeps.
  virtual void wait_until(Machine& machine, Instant until);
  // Whether Ctrl-D on an empty input line means end of input.
  virtual bool ctrl_d_ends_input() const { return false; }
  // The program has ended: the front end shows its last and gives back what
  // it took. It may end the program with a fault of its own (pc::Stopped).
  virtual void finish(const Machine& machine) { (void)machine; }
};

// One port write or interrupt-flag change, as recorded for tests.
struct IoEvent {
  enum Kind { kDisable, kEnable, kPortWrite } kind;
  std::uint16_t port = 0;
  std::uint8_t value = 0;
  bool operator==(const IoEvent&) const = default;
};

class Machine {
 public:
  // How a machine is built; the defaults are the program's own.
  struct Options {
    bool coprocessor_fitted = true;  // false: the coprocessor instructions store nothing
    bool record_io = false;          // port writes and interrupt-flag changes kept in io_log()
  };
  explicit Machine(Host& host);
  Machine(Host& host, Options options);
  Machine();  // a machine with no front end (tests, runs off the screen)
  explicit Machine(Options options);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // The machine the program's routines use; one is installed at a time on
  // each thread. Throws std::logic_error when none is.
  static Machine& current();
  class Use {
   public:
    explicit Use(Machine& machine);
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    Machine* previous_;
  };

  // Video services (interrupt 10h).
  struct ModeAndPage {
    std::uint8_t mode, page;
  };
  ModeAndPage video_mode() const;                                   // 0Fh
  void set_cursor(std::uint8_t page, std::uint8_t row, std::uint8_t column);  // 02h
  Cursor cursor(std::uint8_t page) const;                           // 03h
  void scroll_up(std::uint8_t lines, std::uint8_t attribute, std::uint8_t top,
                 std::uint8_t left, std::uint8_t bottom, std::uint8_t right);  // 06h
  void teletype(std::uint8_t code, std::uint8_t page);              // 0Eh

  // The text memory from a segment to the end of its adapter's buffer.
  std::span<Cell> text_memory(std::uint16_t segment);

  // Adapter ports and the interrupt flag.
  std::uint8_t in(std::uint16_t port) const;
  void out(std::uint16_t port, std::uint8_t value);
  void disable_interrupts();
  void enable_interrupts();
  bool interrupts_enabled() const { return interrupts_enabled_; }

  // Keyboard services (interrupt 16h).
  std::uint8_t wait_key();  // 00h; end of input reads as Enter
  bool key_waiting();       // 01h

  // Coprocessor instructions in their no-wait forms. On x86 they run on the
  // real unit; a machine built without a coprocessor stores nothing.
  void fninit();
  void fnstcw(std::uint16_t& word);
  void fnstsw(std::uint16_t& word);

  // Time-of-day service: the fixed clock when one is set, else local time.
  TimeOfDay time_of_day() const;

  // The coprocessor's pace. A paced machine does at most `pace` (set_pace)
  // floating-point operations a second: told of the work done since the
  // last call, or since work_from_now, it holds the program (through the
  // host) until that work has taken its time. Unpaced, both do nothing.
  void work_from_now();
  void work(double operations);

  // --- for front ends and tests ---
  void type_key(std::uint8_t code) { keys_.push_back(code); }
  void end_input() { end_of_input_ = true; }
  Host& host() { return host_; }
  void set_video_mode(std::uint8_t mode, std::uint8_t page) { mode_ = mode, page_ = page; }
  void set_clock(TimeOfDay time) { fixed_clock_ = time; }
  void set_pace(double operations_per_second) { pace_.emplace(operations_per_second); }
  std::span<const Cell> shown_page() const;         // the active page's kCells cells
  std::span<const Cell> shown_row(int row) const;   // its kColumns cells of a row
  std::string row_text(int row) const;              // a shown row's codes, trailing blanks cut
  Cursor shown_cursor() const { return cursors_[page_ & 7]; }
  const std::vector<IoEvent>& io_log() const { return io_log_; }  // with Options::record_io

 private:
  void notify() { host_.touched(*this); }
  std::span<Cell> page_cells(std::uint8_t page);
  void scroll_page(std::uint8_t page, std::uint8_t lines, std::uint8_t attribute, std::uint8_t top,
                   std::uint8_t left, std::uint8_t bottom, std::uint8_t right);
  void line_feed(std::uint8_t page);

  Host& host_;
  const Options options_;
  std::vector<IoEvent> io_log_;
  std::uint8_t mode_ = 3, page_ = 0;
  std::array<Cursor, 8> cursors_{};
  // In the machine, not on the heap that the threads of the report's
  // analysis share, each of which makes a machine for each of its runs.
  static constexpr std::size_t kPageCells = 2048;    // 4096 bytes
  std::array<Cell, 8 * kPageCells> colour_;  // B800h..BFFFh, pages 4096 bytes apart
  std::array<Cell, kPageCells> mono_;        // B000h, 4 KiB
  std::uint8_t colour_mode_control_ = 0, mono_mode_control_ = 0;
  bool interrupts_enabled_ = true;
  std::deque<std::uint8_t> keys_;
  bool end_of_input_ = false;
  std::optional<TimeOfDay> fixed_clock_;
  std::optional<Pace> pace_;
};

}  // namespace pc
