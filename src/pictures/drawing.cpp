// The drawing processes: the starter forked once, the workers forked by it
// and handed their sockets through it, jobs sent and lines heard over them.
#include "pictures/drawing.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>

#include "analysis/processors.h"
#include "pc/write_all.h"

namespace pictures {
namespace {

int telling_fd = -1;  // in a worker, where its lines go

constexpr int kCheckEveryMs = 100;  // how often a wait asks whether the session is ending
// Once it is, how many of those checks a wait lasts: a second, enough for
// any picture that is not stuck.
constexpr int kPatience = 10;
constexpr const char* kSessionEnded = "the session ended before it was drawn";

// How a process ended that said nothing.
std::string ending(int status) {
  if (status == -1) return "its drawing process ended";
  if (WIFSIGNALED(status))
    return "its drawing process was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  return "its drawing process ended with status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

Drawing::Drawing(Draw draw, std::function<void()> leave, std::function<bool()> ending)
    : draw_(std::move(draw)),
      ending_(std::move(ending)),
      at_once_(analysis::usable_processors()),
      patience_(kPatience) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
    starter_missing_ = std::strerror(errno);
    return;
  }
  const pid_t session = ::getpid();
  starter_ = ::fork();
  if (starter_ == 0) {
    ::close(ends[0]);
    set_apart(session);
    if (leave) leave();
    serve_as_starter(ends[1], [this](int socket) { run_worker(socket); });
  }
  const int error = errno;
  ::close(ends[1]);
  if (starter_ < 0) {
    starter_missing_ = std::strerror(error);
    ::close(ends[0]);
    return;
  }
  channel_ = ends[0];
}

Drawing::~Drawing() {
  wait_all();
  // Idle, each worker ends when its socket closes, and the starter, once
  // they have, when its channel does.
  for (Worker& worker : workers_)
    if (worker.socket >= 0) ::close(worker.socket);
  if (channel_ >= 0) ::close(channel_);
  if (starter_ > 0)
    while (::waitpid(starter_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

void Drawing::fail(const Job& job, std::string line) {
  failures_.push_back(std::move(line));
  if (job.failed) job.failed(failures_.back());
}

void Drawing::start(Job job) {
  if (stopped_) return fail(job, job.failure + ": " + kSessionEnded);
  std::string why;
  // A worker that has gone since its last job is found out here: a fresh
  // one takes the job.
  for (int tries = 0; tries < 2; ++tries) {
    Worker* worker = idle_worker(why);
    if (worker == nullptr) break;
    bool sent = false;
    try {
      sent = send(*worker, job);
    } catch (const std::exception& fault) {  // its worker, with a part of the message, goes
      retire(*worker);
      return fail(job, job.failure + ": " + fault.what());
    }
    if (sent) {
      job.shared.reset();  // sent: its descriptor is the worker's now
      worker->job = std::move(job);
      order_.push_back(static_cast<std::size_t>(worker - workers_.data()));
      return;
    }
    why = std::strerror(errno);
    retire(*worker);
  }
  fail(job, job.failure + ": " + (stopped_ ? kSessionEnded : "cannot start its drawing: " + why));
}

Drawing::Worker* Drawing::idle_worker(std::string& why) {
  for (;;) {
    std::size_t running = 0;
    for (Worker& worker : workers_) {
      if (worker.socket >= 0 && !worker.job) return &worker;
      running += worker.socket >= 0;
    }
    if (running < at_once_) {
      int error = 0;
      if (Worker* worker = start_worker(error)) return worker;
      // Descriptors come back as jobs end.
      if (error != EMFILE || order_.empty()) {
        why = error > 0            ? std::strerror(error)
              : channel_ < 0 && !starter_missing_.empty() ? starter_missing_
                                                         : "its starter has ended";
        return nullptr;
      }
    }
    wait_oldest();
    if (stopped_) return nullptr;
  }
}

Drawing::Worker* Drawing::start_worker(int& error) {
  int ends[2];
  if (channel_ < 0) return nullptr;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    error = errno;
    return nullptr;
  }
  const int pid = ask(StarterRequest::kStart, 0, ends[1]);
  ::close(ends[1]);
  if (pid <= 0) {
    ::close(ends[0]);
    if (pid < -1) error = -pid;
    return nullptr;
  }
  auto slot = std::ranges::find_if(workers_, [](const Worker& w) { return w.socket < 0; });
  if (slot == workers_.end()) slot = workers_.insert(workers_.end(), Worker{});
  slot->pid = pid;
  slot->socket = ends[0];
  return &*slot;
}

bool Drawing::send(const Worker& worker, const Job& job) const {
  bool sent = send_frame(worker.socket, job.failure);
  job.message([&](std::string_view piece) {
    if (sent && !piece.empty()) sent = send_frame(worker.socket, piece);
  });
  if (sent && job.shared) sent = job.shared->send(worker.socket);
  return sent && send_frame(worker.socket, {});
}

int Drawing::retire(Worker& worker) {
  ::close(worker.socket);
  worker.socket = -1;
  // It has ended, or is ending after its failure: not yet waited for, its
  // pid is still its own.
  ::kill(worker.pid, SIGKILL);
  return ask(StarterRequest::kEnded, worker.pid);
}

int Drawing::ask(StarterRequest::Kind kind, pid_t pid, int socket) {
  if (channel_ < 0 || !send_request(channel_, {kind, pid}, socket)) return -1;
  if (!readable(channel_)) {
    stop();
    return -1;
  }
  int answer = -1;
  return receive_all(channel_, &answer, sizeof answer) ? answer : -1;
}

bool Drawing::readable(int fd) {
  for (;;) {
    const bool ending = ending_ && ending_();
    if (ending && patience_ == 0) return false;
    pollfd wanted{fd, POLLIN, 0};
    const int got = ::poll(&wanted, 1, ending_ ? kCheckEveryMs : -1);
    if (got > 0 || (got < 0 && errno != EINTR)) return true;  // or an error the read meets
    if (ending && got == 0) --patience_;
  }
}

void Drawing::wait_oldest() {
  Worker& worker = workers_[order_.front()];
  if (!readable(worker.socket)) return stop();
  order_.pop_front();
  const Job job = std::move(*worker.job);
  worker.job.reset();
  std::string told;
  char buffer[512];
  while (told.empty() || told.back() != '\n') {
    const ssize_t got = ::read(worker.socket, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    told.append(buffer, static_cast<std::size_t>(got));
  }
  if (!told.empty() && told.back() == '\n') {
    told.pop_back();
    if (told.empty()) return;
    fail(job, told);
    retire(worker);  // it ends after a failure
    return;
  }
  fail(job, job.failure + ": " + ending(retire(worker)));
}

void Drawing::wait_all() {
  while (!order_.empty() && !stopped_) wait_oldest();
}

void Drawing::stop() {
  if (stopped_) return;
  stopped_ = true;
  for (Worker& worker : workers_)
    if (worker.socket >= 0) ::kill(worker.pid, SIGKILL);
  if (starter_ > 0) ::kill(starter_, SIGKILL);
  for (; !order_.empty(); order_.pop_front()) {
    Worker& worker = workers_[order_.front()];
    const Job job = std::move(*worker.job);
    worker.job.reset();
    fail(job, job.failure + ": " + kSessionEnded);
  }
  for (Worker& worker : workers_)
    if (worker.socket >= 0) ::close(worker.socket), worker.socket = -1;
  if (channel_ >= 0) ::close(channel_), channel_ = -1;
  // The workers, the starter's children, go to the system to be waited for.
  if (starter_ > 0)
    while (::waitpid(starter_, nullptr, 0) < 0 && errno == EINTR) {
    }
  starter_ = -1;
}

void Drawing::tell(const std::string& line) {
  std::string one_line = line;
  std::replace(one_line.begin(), one_line.end(), '\n', ' ');
  pc::write_all(telling_fd, one_line + "\n");
}

void Drawing::run_worker(int socket) {
  telling_fd = socket;
  for (;;) {
    std::string failure, message;
    bool empty = false;
    if (!receive_frame(socket, failure, empty)) ::_exit(0);  // the session is done
    do {
      if (!receive_frame(socket, message, empty)) ::_exit(0);
    } while (!empty);
    std::optional<std::string> line;
    try {
      line = draw_(message);
    } catch (const std::exception& fault) {
      line = failure + ": " + fault.what();
    }
    tell(line.value_or(""));
    // Nothing of a failed drawing outlives it: no buffers flushed, no
    // handlers run at exit.
    if (line) ::_exit(0);
  }
}

}  // namespace pictures
