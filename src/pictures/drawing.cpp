// Drawing processes: started by fork, heard through a pipe, waited for in
// the order they were started.
#include "pictures/drawing.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

#include "analysis/processors.h"
#include "pc/write_all.h"

namespace pictures {
namespace {

int telling_fd = -1;  // in a drawing process, where its lines go

// How a process ended that said nothing.
std::string ending(int status) {
  if (WIFSIGNALED(status))
    return "its drawing process was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  return "its drawing process ended with status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

Drawing::Drawing() : at_once_(analysis::usable_processors()) {}

Drawing::~Drawing() { wait_all(); }

void Drawing::fail(const Job& job, std::string line) {
  failures_.push_back(std::move(line));
  if (job.failed) job.failed(failures_.back());
}

void Drawing::start(std::vector<Job> jobs) {
  auto cannot_start = [&](int error) {
    for (const Job& job : jobs)
      fail(job, job.failure + ": cannot start its drawing: " + std::strerror(error));
  };
  if (running_.size() >= at_once_) wait_oldest();
  int ends[2];
  while (::pipe(ends) != 0) {
    // Descriptors come back as drawing processes end.
    if (errno == EMFILE && !running_.empty()) {
      wait_oldest();
      continue;
    }
    return cannot_start(errno);
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ends[0]);
    run_apart(jobs, ends[1]);
  }
  const int error = errno;
  ::close(ends[1]);
  if (pid < 0) {
    ::close(ends[0]);
    return cannot_start(error);
  }
  running_.push_back({pid, ends[0], std::move(jobs)});
}

void Drawing::run_apart(const std::vector<Job>& jobs, int telling) {
  for (const Process& other : running_) ::close(other.told);
  // The session's input, screen and standard error are not this process's;
  // the descriptor of the pipe's other end is free for /dev/null.
  const int nothing = ::open("/dev/null", O_RDWR);
  if (nothing < 0) ::_exit(127);
  for (int fd = 0; fd <= 2; ++fd) ::dup2(nothing, fd);
  if (nothing > 2) ::close(nothing);
  telling_fd = telling;
  for (const Job& job : jobs) {
    std::optional<std::string> line;
    try {
      line = job.task();
    } catch (const std::exception& fault) {
      line = job.failure + ": " + fault.what();
    }
    tell(line.value_or(""));
  }
  // Nothing of the session's: no buffers flushed, no handlers run at exit.
  ::_exit(0);
}

void Drawing::tell(const std::string& line) {
  std::string one_line = line;
  std::replace(one_line.begin(), one_line.end(), '\n', ' ');
  pc::write_all(telling_fd, one_line + "\n");
}

void Drawing::wait_oldest() {
  const Process process = std::move(running_.front());
  running_.pop_front();
  std::string told;
  char buffer[512];
  for (;;) {
    const ssize_t got = ::read(process.told, buffer, sizeof buffer);
    if (got > 0) told.append(buffer, static_cast<std::size_t>(got));
    if (got == 0 || (got < 0 && errno != EINTR)) break;
  }
  ::close(process.told);
  int status = 0;
  while (::waitpid(process.pid, &status, 0) < 0 && errno == EINTR) {
  }
  std::size_t job = 0;
  bool failed = false;
  for (std::size_t from = 0, end;
       (end = told.find('\n', from)) != std::string::npos && job < process.jobs.size();
       from = end + 1, ++job)
    if (end > from) {
      fail(process.jobs[job], told.substr(from, end - from));
      failed = true;
    }
  // The jobs that the process did not live to end.
  for (; job < process.jobs.size(); ++job)
    fail(process.jobs[job], process.jobs[job].failure + ": " + ending(status) +
                                (failed ? ", after the failure above" : ""));
}

void Drawing::wait_all() {
  while (!running_.empty()) wait_oldest();
}

}  // namespace pictures
