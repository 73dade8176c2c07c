#!/usr/bin/env python3
"""The terminal's modes given back, in both terminal modes, however varno ends.

usage: terminal_modes.py VARNO

Runs varno on a pseudo-terminal of this script's own with TERM=xterm and
TERM=dumb; not under a shell, which would set the modes back itself after
its job dies. A crash signal (SIGSEGV, SIGABRT, SIGQUIT) sent once the
prompt shows must end the program by that signal with the modes as they
were before. Ctrl-Z must stop it with the modes given back and take them
again when it is continued, and Ctrl-C then end it with status 130 and the
modes given back; when SIGTSTP was ignored at start, Ctrl-Z is an ordinary
key. Prints the count in the form CI reads.
"""
import fcntl
import os
import resource
import select
import signal
import struct
import sys
import tempfile
import termios
import time

PROMPT = b"enter number of grid points NX,NY"
ALTERNATE_SCREEN_OFF = b"\x1b[?1049l"  # xterm's rmcup: leaves the alternate screen
CTRL_C, CTRL_Z = b"\x03", b"\x1a"
CTRL_Z_GLYPH = "\u2192".encode()  # code page 437's glyph of 1Ah
TIMEOUT = 20  # seconds, for a sanitizer build on a busy machine
MODE_FIELDS = ("iflag", "oflag", "cflag", "lflag", "ispeed", "ospeed", "control characters")


def differences(now, expected):
    """The fields of two sets of terminal modes that differ, said in words."""
    said = [f"{name} {now[i]} now, {expected[i]} expected"
            for i, name in enumerate(MODE_FIELDS[:-1]) if now[i] != expected[i]]
    if now[-1] != expected[-1]:
        said.append("control characters differ")
    return ", ".join(said)


class Run:
    """varno on a new pseudo-terminal, in a process group of its own.

    Not in a session of its own: the system does not let SIGTSTP stop a
    process whose group has no parent in the session (an orphaned group).
    """

    def __init__(self, binary, term, ignore_stop=False):
        self.term = term
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.before = termios.tcgetattr(self.slave)
        self.output = bytearray()
        self.errors = tempfile.TemporaryFile()
        self.status = None
        stop = signal.signal(signal.SIGTSTP, signal.SIG_IGN if ignore_stop else signal.SIG_DFL)
        self.pid = os.posix_spawn(
            binary, [binary], dict(os.environ, TERM=term, LC_ALL="C.UTF-8"),
            file_actions=[(os.POSIX_SPAWN_DUP2, self.slave, 0),
                          (os.POSIX_SPAWN_DUP2, self.slave, 1),
                          (os.POSIX_SPAWN_DUP2, self.errors.fileno(), 2)],
            setpgroup=0, setsigdef=(signal.SIGPIPE, signal.SIGXFSZ))
        signal.signal(signal.SIGTSTP, stop)

    def modes(self):
        return termios.tcgetattr(self.slave)

    def type(self, keys):
        os.write(self.master, keys)

    def wait_for(self, condition):
        """Reads the program's output until the condition holds; whether it did."""
        deadline = time.monotonic() + TIMEOUT
        while not condition():
            if time.monotonic() > deadline:
                return False
            if select.select([self.master], [], [], 0.1)[0]:
                self.output += os.read(self.master, 65536)
        return True

    def changed(self):
        """Whether the program has ended or stopped; its status says which."""
        if self.status is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG | os.WUNTRACED)
            if pid != 0:
                self.status = status
        return self.status is not None

    def ended(self):
        return self.wait_for(self.changed) and not os.WIFSTOPPED(self.status)

    def said(self):
        self.errors.seek(0)
        return self.errors.read().decode(errors="replace")

    def close(self):
        if self.status is None or os.WIFSTOPPED(self.status):
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        os.close(self.master)
        os.close(self.slave)
        self.errors.close()


def crash(run, crash_signal):
    """A crash signal at the prompt: the failures seen."""
    failures = []
    taken = termios.ICANON | termios.ECHO | termios.ISIG  # what varno turns off
    if run.before[3] & taken != taken:
        failures.append("the new terminal's modes are not the usual ones")
    if not run.wait_for(lambda: PROMPT in run.output):
        return failures + ["no prompt"]
    shown = len(run.output)
    os.kill(run.pid, crash_signal)
    if not run.ended():
        return failures + ["did not end"]
    if not os.WIFSIGNALED(run.status) or os.WTERMSIG(run.status) != crash_signal:
        failures.append(f"ended with status {run.status}, not by the signal")
    if run.modes() != run.before:
        failures.append("modes: " + differences(run.modes(), run.before))
    if run.term == "xterm" and ALTERNATE_SCREEN_OFF not in run.output[shown:]:
        failures.append("the alternate screen was left on")
    return failures


def suspend(run, _):
    """Ctrl-Z at the prompt, fg, then Ctrl-C: the failures seen."""
    if not run.wait_for(lambda: PROMPT in run.output):
        return ["no prompt"]
    program_modes = run.modes()
    run.type(CTRL_Z)
    if not run.wait_for(run.changed) or not os.WIFSTOPPED(run.status):
        return ["Ctrl-Z did not stop the program"]
    failures = []
    if run.modes() != run.before:
        failures.append("modes while stopped: " + differences(run.modes(), run.before))
    os.kill(run.pid, signal.SIGCONT)
    run.status = None
    if not run.wait_for(lambda: run.modes() == program_modes):
        failures.append("modes after fg: " + differences(run.modes(), program_modes))
    run.type(CTRL_C)
    if not run.ended():
        return failures + ["Ctrl-C did not end the program"]
    if not os.WIFEXITED(run.status) or os.WEXITSTATUS(run.status) != 130:
        failures.append(f"Ctrl-C ended with status {run.status}, not 130")
    if run.modes() != run.before:
        failures.append("modes after Ctrl-C: " + differences(run.modes(), run.before))
    return failures


def ctrl_z_typed(run, _):
    """SIGTSTP ignored at start: Ctrl-Z is a key, echoed as its glyph."""
    if not run.wait_for(lambda: PROMPT in run.output):
        return ["no prompt"]
    shown = len(run.output)
    run.type(CTRL_Z)
    if not run.wait_for(lambda: CTRL_Z_GLYPH in run.output[shown:]):
        return ["Ctrl-Z was not echoed" + (" but stopped the program" if run.changed() else "")]
    run.type(b"\r")
    if not run.ended():
        return ["did not end"]
    if not os.WIFEXITED(run.status) or os.WEXITSTATUS(run.status) != 0:
        return [f"ended with status {run.status}, not 0 as a line that is no number ends"]
    return []


CASES = [(crash, signal.SIGSEGV, False), (crash, signal.SIGABRT, False),
         (crash, signal.SIGQUIT, False), (suspend, None, False), (ctrl_z_typed, None, True)]


def main():
    binary = sys.argv[1]
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # no core files from the crashes
    passed = failed = 0
    for term in ("xterm", "dumb"):
        for case, crash_signal, ignore_stop in CASES:
            run = Run(binary, term, ignore_stop)
            try:
                failures = case(run, crash_signal)
                if failures and run.said():
                    failures.append("standard error: " + run.said())
            finally:
                run.close()
            name = f"TERM={term} {crash_signal.name if crash_signal else case.__name__}"
            if failures:
                failed += 1
                print(f"FAIL {name}: " + "; ".join(failures))
            else:
                passed += 1
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
