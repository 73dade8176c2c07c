// The write loop: a whole buffer through partial and interrupted writes, and
// the errno of a write that fails.
#include "pc/write_all.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

namespace {

void interrupt(int) {}

TEST(WriteAll, WritesAllThroughInterruptedWrites) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  struct sigaction action {};
  struct sigaction previous {};
  action.sa_handler = interrupt;  // without SA_RESTART, so a blocked write returns early
  sigemptyset(&action.sa_mask);
  sigaction(SIGUSR1, &action, &previous);
  std::string text(1 << 20, '\0');  // far more than the pipe holds
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i % 251);
  std::string received;
  const pthread_t writer = pthread_self();
  std::thread reader([&] {
    for (int i = 0; i < 20; ++i) {  // the writer waits on the full pipe meanwhile
      ::usleep(2000);
      pthread_kill(writer, SIGUSR1);
    }
    char buffer[65536];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
      received.append(buffer, static_cast<std::size_t>(got));
  });
  EXPECT_EQ(pc::write_all(ends[1], text), 0);
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);
  sigaction(SIGUSR1, &previous, nullptr);
  EXPECT_TRUE(received == text) << received.size() << " of " << text.size() << " bytes";
}

TEST(WriteAll, GivesTheErrnoOfAFailedWrite) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  const auto pipe_signal = std::signal(SIGPIPE, SIG_IGN);
  EXPECT_EQ(pc::write_all(ends[1], "lost"), EPIPE);
  std::signal(SIGPIPE, pipe_signal);
  ::close(ends[1]);
  EXPECT_EQ(pc::write_all(-1, "lost"), EBADF);
}

}  // namespace
