// The write loop: a whole buffer through partial and interrupted writes and
// through a non-blocking descriptor, the errno of a write that fails, and no
// waiting once the program is ending.
#include "pc/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

namespace {

void interrupt(int) {}

// A text far larger than a pipe holds, in a pattern that shows a byte lost.
std::string large_text() {
  std::string text(1 << 20, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i % 251);
  return text;
}

// Everything that comes out of a pipe until its writing end closes.
std::string read_all(int fd) {
  std::string received;
  char buffer[65536];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
    received.append(buffer, static_cast<std::size_t>(got));
  return received;
}

bool ending() { return true; }

TEST(WriteAll, WritesAllThroughInterruptedWrites) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  struct sigaction action {};
  struct sigaction previous {};
  action.sa_handler = interrupt;  // without SA_RESTART, so a blocked write returns early
  sigemptyset(&action.sa_mask);
  sigaction(SIGUSR1, &action, &previous);
  const std::string text = large_text();
  std::string received;
  const pthread_t writer = pthread_self();
  std::thread reader([&] {
    for (int i = 0; i < 20; ++i) {  // the writer waits on the full pipe meanwhile
      ::usleep(2000);
      pthread_kill(writer, SIGUSR1);
    }
    received = read_all(ends[0]);
  });
  EXPECT_EQ(pc::write_all(ends[1], text), 0);
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);
  sigaction(SIGUSR1, &previous, nullptr);
  EXPECT_TRUE(received == text) << received.size() << " of " << text.size() << " bytes";
}

TEST(WriteAll, WaitsForANonBlockingDescriptor) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_NONBLOCK), 0);
  ::fcntl(ends[0], F_SETFL, 0);  // only the writer's end does not block
  const std::string text = large_text();
  std::string received;
  std::thread reader([&] {
    ::usleep(20000);  // the pipe fills meanwhile
    received = read_all(ends[0]);
  });
  EXPECT_EQ(pc::write_all(ends[1], text), 0);
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);
  EXPECT_TRUE(received == text) << received.size() << " of " << text.size() << " bytes";
}

TEST(WriteAll, WhenEndingWritesWhatIsTakenAtOnceAndNoMore) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string text = large_text();  // nobody reads meanwhile
  EXPECT_EQ(pc::write_all(ends[1], text, ending), EINTR);
  EXPECT_EQ(::fcntl(ends[1], F_GETFL) & O_NONBLOCK, 0) << "the descriptor is left non-blocking";
  ::close(ends[1]);
  const std::string received = read_all(ends[0]);
  ::close(ends[0]);
  EXPECT_GT(received.size(), 0U);
  EXPECT_LT(received.size(), text.size());
  EXPECT_TRUE(received == text.substr(0, received.size())) << "not the text's start";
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
