// Calls of the C library made to fail, for the end-to-end tests of what the
// front ends do when the system refuses them. Preloaded into varno
// (LD_PRELOAD); VARNO_FAIL names the failure, and with none named every call
// goes through:
//
//   poll                 every poll and ppoll fails with ENOMEM
//   poll-interrupted     every third poll or ppoll fails with EINTR
//   tcgetattr            every tcgetattr fails with ENXIO
//   tcsetattr            every tcsetattr fails with EINVAL
//   tcsetattr-interrupted  every third tcsetattr fails with EINTR
//   tcsetattr-partial    tcsetattr reports success but leaves ECHO as it was
//   tcsetattr-back       a tcsetattr that turns ICANON on (the modes given
//                        back) fails with EINVAL
//   sigaction            installing any action fails with EINVAL
//   sigaction-SIGTSTP    installing an action for SIGTSTP fails with EINVAL
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace {

std::string_view failure() {
  static const char* const named = std::getenv("VARNO_FAIL");
  return named == nullptr ? "" : named;
}

// The same call in the library after this one.
template <typename Call>
Call next(const char* name) {
  return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

// Every third call, the first included: a pattern that the screen library's
// poll and the front end's own, taken in turn, do not follow.
bool this_time(std::atomic<unsigned>& calls) { return calls++ % 3 == 0; }

int fail(int error) {
  errno = error;
  return -1;
}

}  // namespace

extern "C" int poll(pollfd* fds, nfds_t count, int timeout) {
  static const auto real = next<int (*)(pollfd*, nfds_t, int)>("poll");
  static std::atomic<unsigned> calls{0};
  if (failure() == "poll") return fail(ENOMEM);
  if (failure() == "poll-interrupted" && this_time(calls)) return fail(EINTR);
  return real(fds, count, timeout);
}

extern "C" int ppoll(pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t* mask) {
  static const auto real =
      next<int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*)>("ppoll");
  static std::atomic<unsigned> calls{0};
  if (failure() == "poll") return fail(ENOMEM);
  if (failure() == "poll-interrupted" && this_time(calls)) return fail(EINTR);
  return real(fds, count, timeout, mask);
}

extern "C" int tcgetattr(int fd, termios* modes) {
  static const auto real = next<int (*)(int, termios*)>("tcgetattr");
  if (failure() == "tcgetattr") return fail(ENXIO);
  return real(fd, modes);
}

extern "C" int tcsetattr(int fd, int when, const termios* modes) {
  static const auto real = next<int (*)(int, int, const termios*)>("tcsetattr");
  static const auto get = next<int (*)(int, termios*)>("tcgetattr");
  static std::atomic<unsigned> calls{0};
  if (failure() == "tcsetattr") return fail(EINVAL);
  if (failure() == "tcsetattr-interrupted" && this_time(calls)) return fail(EINTR);
  if (failure() == "tcsetattr-back" && (modes->c_lflag & ICANON) != 0) return fail(EINVAL);
  if (failure() == "tcsetattr-partial") {
    termios now{};
    if (get(fd, &now) != 0) return -1;
    termios some = *modes;
    some.c_lflag = (some.c_lflag & ~tcflag_t{ECHO}) | (now.c_lflag & ECHO);
    return real(fd, when, &some);
  }
  return real(fd, when, modes);
}

extern "C" int sigaction(int signal, const struct sigaction* action, struct sigaction* found) {
  static const auto real =
      next<int (*)(int, const struct sigaction*, struct sigaction*)>("sigaction");
  if (action != nullptr && failure() == "sigaction") return fail(EINVAL);
  if (action != nullptr && signal == SIGTSTP && failure() == "sigaction-SIGTSTP")
    return fail(EINVAL);
  return real(signal, action, found);
}
