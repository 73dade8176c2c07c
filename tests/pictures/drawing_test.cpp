// The drawing workers.
#include "pictures/drawing.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Line = std::optional<std::string>;
using pictures::Drawing;

// A job whose message is its words.
Drawing::Job job(std::string words, int* failed = nullptr) {
  return {[words](const Drawing::Put& put) { put(words); }, words,
          [failed](const std::string&) {
            if (failed) ++*failed;
          }};
}

int remembered = 0;  // in a worker: set by one job, read by a later one

void handled(int) {}

// What a worker does with each message: its line, in the order the jobs
// started; the job a worker did not live to end named with how it ended,
// and a fresh worker for the next. A worker outlives the jobs that do what
// they do, not one that fails. Its standard streams are none of the
// session's, and the session's signal handlers are not its own.
TEST(ReportDrawing, EachJobsLineAndHowItsWorkerEnded) {
  std::signal(SIGTERM, handled);
  std::signal(SIGUSR2, SIG_IGN);
  Drawing drawing([](std::string_view message) -> Line {
    if (message.starts_with("half")) return "it drew half a message";
    if (message == "fails") return "it failed";
    if (message == "throws") throw std::runtime_error("its fault");
    if (message == "exits") ::_exit(3);
    if (message == "is killed") std::raise(SIGKILL);
    if (message == "remembers") remembered = 1;
    if (message == "recalls" && remembered == 0) return "it is another worker";
    if (message == "recalls again" && remembered != 0) return "the worker that failed lived on";
    if (message == "looks around") {
      char byte;
      std::fputs("to the screen?", stdout);
      std::fflush(stdout);
      if (::read(STDIN_FILENO, &byte, 1) != 0) return "it read the session's input";
      struct sigaction term {}, usr2 {};
      sigaction(SIGTERM, nullptr, &term);
      sigaction(SIGUSR2, nullptr, &usr2);
      if (term.sa_handler != SIG_DFL) return "it kept the session's handler";
      if (usr2.sa_handler != SIG_IGN) return "it heeds a signal the session ignores";
    }
    return std::nullopt;
  });
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGUSR2, SIG_DFL);
  testing::internal::CaptureStdout();
  int failed = 0;
  for (const char* words :
       {"draws", "fails", "throws", "looks around", "exits", "draws", "is killed", "draws"})
    drawing.start(job(words, &failed));
  drawing.wait_all();
  // One job at a time: each goes to the first idle worker.
  for (const char* words : {"remembers", "recalls", "fails", "recalls again"}) {
    drawing.start(job(words, &failed));
    drawing.wait_all();
  }
  // A message that cannot be made whole fails its job, and its worker has
  // none of it for the next.
  drawing.start({[](const Drawing::Put& put) {
                   put("half");
                   throw std::runtime_error("its message failed");
                 },
                 "half", [&](const std::string&) { ++failed; }});
  drawing.start(job("draws", &failed));
  drawing.wait_all();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const std::vector<std::string> expected = {
      "it failed",
      "throws: its fault",
      "exits: its drawing process ended with status 3",
      "is killed: its drawing process was ended by signal 9 (Killed)",
      "it failed",
      "half: its message failed",
  };
  EXPECT_EQ(drawing.failures(), expected);
  EXPECT_EQ(failed, static_cast<int>(expected.size())) << "each failed job told once";
}

// The session's memory files for its drawing.
int memory_files() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    count += std::filesystem::read_symlink(entry.path(), error).string().starts_with(
        "/memfd:varno-drawing");
  }
  return count;
}

// Bytes that several jobs share reach each worker after the job's own
// pieces, whole, whether a memory file holds them or, when none can be had
// (no descriptor left), each job's frames; and once the jobs are sent, the
// session holds no memory file of theirs.
TEST(ReportDrawing, SharedBytesReachEveryJobsWorker) {
  auto counted = [] {
    std::string bytes;
    for (int n = 0; bytes.size() < 300000; ++n) bytes += std::to_string(n) + ",";
    return bytes;
  };
  Drawing drawing([&](std::string_view message) -> Line {
    const std::size_t cut = message.find('|');
    if (message.substr(cut + 1) == counted()) return std::nullopt;
    return std::string(message.substr(0, cut)) + ": " + std::to_string(message.size() - cut - 1);
  });
  auto in_file = std::make_shared<const pictures::SharedBytes>(counted());
  EXPECT_EQ(memory_files(), 1);
  // No descriptor left: every number below the lowest free one is taken.
  rlimit limits{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limits), 0);
  rlimit none_left = limits;
  none_left.rlim_cur = 0;
  while (::fcntl(static_cast<int>(none_left.rlim_cur), F_GETFD) != -1) ++none_left.rlim_cur;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none_left), 0);
  auto in_frames = std::make_shared<const pictures::SharedBytes>(counted());
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limits), 0);
  EXPECT_EQ(memory_files(), 1);
  for (const auto& shared : {in_file, in_frames})
    for (const char* words : {"first", "second", "third"}) {
      Drawing::Job job{[words](const Drawing::Put& put) { put(words), put("|"); }, words};
      job.shared = shared;
      drawing.start(std::move(job));
    }
  in_file.reset(), in_frames.reset();
  EXPECT_EQ(memory_files(), 0);
  drawing.wait_all();
  EXPECT_EQ(drawing.failures(), std::vector<std::string>{});
}

// A session that is ending waits for no drawing: a job stuck in its
// drawing fails, its worker and the starter end at once, and later jobs
// fail without a worker.
TEST(ReportDrawing, ASessionThatIsEndingWaitsForNoDrawing) {
  int stuck[2], alive[2];
  ASSERT_EQ(::pipe2(stuck, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe(alive), 0);  // its writing end held by the drawing processes only
  // Ending once the stuck job says so, and from then on.
  bool said = false;
  auto ending = [&] {
    char byte;
    const int flags = ::fcntl(stuck[0], F_GETFL);
    ::fcntl(stuck[0], F_SETFL, flags | O_NONBLOCK);
    said = said || ::read(stuck[0], &byte, 1) == 1;
    ::fcntl(stuck[0], F_SETFL, flags);
    return said;
  };
  {
    Drawing drawing(
        [&](std::string_view message) -> Line {
          if (message == "gets stuck") {
            if (::write(stuck[1], "!", 1) == 1) ::pause();
            return "it could not say it was stuck";
          }
          return std::nullopt;
        },
        {}, ending);
    ::close(alive[1]);
    int failed = 0;
    drawing.start(job("draws", &failed));
    drawing.start(job("gets stuck", &failed));
    drawing.wait_all();
    drawing.start(job("comes later", &failed));
    const std::vector<std::string> expected = {
        "gets stuck: the session ended before it was drawn",
        "comes later: the session ended before it was drawn"};
    EXPECT_EQ(drawing.failures(), expected);
    EXPECT_EQ(failed, 2);
    char byte;
    EXPECT_EQ(::read(alive[0], &byte, 1), 0) << "every drawing process has ended";
  }
  for (const int fd : {stuck[0], stuck[1], alive[0]}) ::close(fd);
}

}  // namespace
