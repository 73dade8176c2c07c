// The signal handling: each ending signal noted and ending the program with
// its status, a signal ignored at start left ignored, and the sequences a
// crash sends to give the terminal back.
#include "frontend/signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "pc/runtime.h"

namespace {

struct EndingCase {
  const char* name;
  int signal;
  int status;  // as the README gives it
};
constexpr EndingCase kEndingCases[] = {
    {"SIGTERM", SIGTERM, 143}, {"SIGHUP", SIGHUP, 129},   {"SIGINT", SIGINT, 130},
    {"SIGUSR1", SIGUSR1, 138}, {"SIGUSR2", SIGUSR2, 140}, {"SIGALRM", SIGALRM, 142},
    {"SIGXCPU", SIGXCPU, 152}};

void (*action_of(int signal))(int) {
  struct sigaction now {};
  sigaction(signal, nullptr, &now);
  return now.sa_handler;
}

// Each signal is noted, ends the program at the next look with its status,
// and is forgotten with the action it replaced put back, so that the next
// row starts afresh.
TEST(Signals, EachEndingSignalEndsTheProgramWithItsStatus) {
  for (const EndingCase& c : kEndingCases) {
    {
      const frontend::EndingSignals caught;
      EXPECT_FALSE(frontend::ending_signal_noted()) << c.name;
      EXPECT_NO_THROW(frontend::end_on_signal()) << c.name;
      std::raise(c.signal);  // delivered before raise returns: this test has one thread
      EXPECT_TRUE(frontend::ending_signal_noted()) << c.name;
      try {
        frontend::end_on_signal();
        ADD_FAILURE() << c.name << " did not end the program";
      } catch (const pc::Stopped& stopped) {
        EXPECT_EQ(stopped.status, c.status) << c.name;
        EXPECT_EQ(stopped.reason, "") << c.name;
      }
    }
    EXPECT_FALSE(frontend::ending_signal_noted()) << c.name;
    EXPECT_EQ(action_of(c.signal), SIG_DFL) << c.name;
  }
}

// As under nohup: the signal is neither caught nor noted.
TEST(Signals, ASignalIgnoredAtStartStaysIgnored) {
  for (const EndingCase& c : kEndingCases) {
    std::signal(c.signal, SIG_IGN);
    {
      const frontend::EndingSignals caught;
      EXPECT_EQ(action_of(c.signal), SIG_IGN) << c.name;
      std::raise(c.signal);
      EXPECT_FALSE(frontend::ending_signal_noted()) << c.name;
    }
    EXPECT_EQ(action_of(c.signal), SIG_IGN) << c.name;
    std::signal(c.signal, SIG_DFL);
  }
}

// What a child that crashes with the terminal taken writes: its standard
// output and standard error, and how it ended.
struct Crash {
  std::string output, error;
  int status = 0;
};

std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  return text;
}

// The child's standard input is /dev/null, so that giving back the modes
// fails and is said.
Crash crash_with(const std::vector<frontend::Capability>& reset, std::vector<std::string>& left_out) {
  int output[2], error[2], names[2];
  if (::pipe(output) != 0 || ::pipe(error) != 0 || ::pipe(names) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    ::dup2(::open("/dev/null", O_RDONLY), STDIN_FILENO);
    ::dup2(output[1], STDOUT_FILENO);
    ::dup2(error[1], STDERR_FILENO);
    std::string said;
    for (const std::string& name : frontend::restore_terminal_on_crash(termios{}, reset))
      said += name + "\n";
    if (::write(names[1], said.data(), said.size()) < 0) ::_exit(2);
    ::close(names[1]);
    std::raise(SIGSEGV);
    ::_exit(3);  // not reached: the crash ends the child
  }
  for (int fd : {output[1], error[1], names[1]}) ::close(fd);
  std::string said = read_all(names[0]);
  for (std::size_t end; (end = said.find('\n')) != std::string::npos; said.erase(0, end + 1))
    left_out.push_back(said.substr(0, end));
  Crash crash;
  crash.output = read_all(output[0]);
  crash.error = read_all(error[0]);
  for (int fd : {output[0], error[0], names[0]}) ::close(fd);
  ::waitpid(child, &crash.status, 0);
  return crash;
}

// Each sequence goes whole or not at all, in its order: one that does not
// fit is left out and named, and a later one that fits still goes.
TEST(Signals, ACrashSendsTheWholeSequencesThatFitAndNamesTheRest) {
  const std::string first(200, 'a'), second(100, 'b'), third(56, 'c');
  std::vector<std::string> left_out;
  const Crash crash = crash_with({{"rmcup", first}, {"cnorm", second}, {"sgr0", third}}, left_out);
  EXPECT_TRUE(WIFSIGNALED(crash.status) && WTERMSIG(crash.status) == SIGSEGV) << crash.status;
  EXPECT_EQ(left_out, std::vector<std::string>{"cnorm"});
  EXPECT_EQ(crash.output, first + third);
  // First on standard error; an emulator (qemu-user) notes the crash after it.
  const std::string said = "varno: cannot give the terminal its modes back\n";
  EXPECT_EQ(crash.error.substr(0, said.size()), said);
  EXPECT_EQ(first.size() + third.size(), frontend::kCrashResetRoom);
}

}  // namespace
