// The report's pictures are drawn apart from the session, by drawing
// workers: long-lived processes, at most one a processor, each drawing one
// picture at a time in itself, so that a grid's pictures are drawn side by
// side while the session goes on to its questions and the next prompt
// (never beside a timed run: the report waits for them first).
//
// The plotting library ends its process on some of its errors (no driver,
// a damaged font file, too few descriptors), may leave its state broken
// after others, and asks on the terminal for what it lacks: apart, its
// failure costs the session that picture only, and a worker whose picture
// failed ends, so that nothing broken outlives it; the next picture has a
// fresh worker. The workers are started by the starter, a small process
// forked once, when the drawing begins: before the session's first thread
// and while the session is small, so that starting a worker never copies
// the session. A drawing process reads nothing of the session's input and
// writes nothing on its screen (its standard streams are /dev/null), keeps
// none of the session's signal handlers, and ends when the session does.
//
// A worker has nothing of the session's but what the session had when the
// starter was forked: a job is a message that holds all the picture is
// made of.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/drawing_wire.h"

namespace pictures {

class Drawing {
 public:
  // What a worker does with a job's message: the line for standard error
  // that names its failure, or none.
  using Draw = std::function<std::optional<std::string>(std::string_view message)>;
  // Takes each next piece of a message.
  using Put = std::function<void(std::string_view)>;
  struct Job {
    // Makes the message, a piece at a time; when it throws, the job fails
    // with the exception's words.
    std::function<void(const Put& put)> message;
    // Names the job in its failure: followed by how its worker ended when
    // the worker ends before the job does, or by an exception's words.
    std::string failure;
    // Called here with the line once the job is known to have failed.
    std::function<void(const std::string& line)> failed = {};
    // The rest of the message, which other jobs send too (none when null),
    // let go of once sent, so that its descriptor is closed.
    std::shared_ptr<const SharedBytes> shared = {};
  };

  // Forks the starter, which runs `leave` first: what a drawing process must
  // not hold of the session's, it lets go of there. `ending`, asked while
  // the session waits for a drawing process, tells that the session is
  // ending: from then on the drawing waits a second at the most, enough
  // for a picture that is not stuck, and then stops (stop()).
  explicit Drawing(Draw draw, std::function<void()> leave = {},
                   std::function<bool()> ending = {});
  ~Drawing();  // waits for every job, then the drawing processes end
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

  // Hands the job to an idle worker, after waiting for the oldest job when
  // every worker has one.
  void start(Job job);
  // Waits for every job started so far.
  void wait_all();
  // Ends every drawing process at once: the jobs under way, and any
  // started from now on, fail.
  void stop();
  // The lines of the jobs that failed, in the order they were started.
  const std::vector<std::string>& failures() const { return failures_; }

  // From inside a worker, the line of the job under way: said at once, so
  // that it outlives a worker that then ends.
  static void tell(const std::string& line);

 private:
  struct Worker {
    pid_t pid = -1;
    int socket = -1;  // the session's end; -1 once the worker has gone
    std::optional<Job> job;  // the job under way
  };

  void fail(const Job& job, std::string line);
  // A worker without a job, started when fewer are running than may; none
  // when it cannot be had, with the reason in `why`.
  Worker* idle_worker(std::string& why);
  Worker* start_worker(int& error);  // `error` an errno value, 0 for none
  bool send(const Worker& worker, const Job& job) const;
  // Ends the worker, its socket closed; how it ended (a wait status), -1
  // when that cannot be known.
  int retire(Worker& worker);
  // Asks the starter (drawing_wire.h); its answer, or -1 when there is none.
  int ask(StarterRequest::Kind kind, pid_t pid, int socket = -1);
  // Waits until `fd` has something to read; false when the session is
  // ending and its patience is spent.
  bool readable(int fd);
  void wait_oldest();

  // In a worker.
  [[noreturn]] void run_worker(int socket);

  Draw draw_;
  std::function<bool()> ending_;
  std::size_t at_once_;
  pid_t starter_ = -1;
  int channel_ = -1;  // to the starter
  std::string starter_missing_;  // why there is no starter
  std::vector<Worker> workers_;
  std::deque<std::size_t> order_;  // the workers with a job, in the order the jobs started
  int patience_;  // the checks left once the session is ending
  bool stopped_ = false;
  std::vector<std::string> failures_;
};

}  // namespace pictures
