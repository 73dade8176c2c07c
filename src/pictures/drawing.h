// The report's pictures are drawn in processes of their own, one for each
// picture, so that a grid's pictures are drawn side by side. The plotting
// library ends its process on some of its errors (no driver, a damaged font
// file, too few descriptors) and may leave its state broken after others:
// apart, its failure ends that process's pictures only, each process starts
// from a fresh library, and a grid's pictures are drawn while the session
// goes on to its questions and the next prompt (never beside a timed run:
// the report waits for them first). A drawing process reads nothing of the
// session's input and writes nothing on its screen: its standard streams
// are /dev/null.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pictures {

class Drawing {
 public:
  // One thing a drawing process does, and the line for standard error that
  // names it: the task's own when it fails, or `failure` followed by how
  // the process ended when the process ends before the task does. `failed`,
  // when given, is called here with that line once the job is known to have
  // failed.
  struct Job {
    std::function<std::optional<std::string>()> task;
    std::string failure;
    std::function<void(const std::string& line)> failed = {};
  };

  // At most one process a processor at a time.
  Drawing();
  ~Drawing();  // waits for every process
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

  // Runs the jobs in order in a process of their own, after waiting for the
  // oldest when as many are running as may.
  void start(std::vector<Job> jobs);
  // Waits for every process started so far.
  void wait_all();
  // The lines of the processes that failed, in the order they were started.
  const std::vector<std::string>& failures() const { return failures_; }

  // From inside a drawing process, the line of the job under way: said at
  // once, so that it outlives a process that then ends.
  static void tell(const std::string& line);

 private:
  struct Process {
    pid_t pid;
    int told;               // the reading end of what the process tells: a line a job
    std::vector<Job> jobs;  // their failures and what to call when they fail
  };
  void fail(const Job& job, std::string line);
  // Each job tells its line, empty when it did what it does.
  [[noreturn]] void run_apart(const std::vector<Job>& jobs, int telling);
  void wait_oldest();

  std::size_t at_once_;
  std::deque<Process> running_;
  std::vector<std::string> failures_;
};

}  // namespace pictures
