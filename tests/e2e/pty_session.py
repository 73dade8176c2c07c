"""varno on a pseudo-terminal that the test owns, for the end-to-end tests.

Not under a shell, which would set the terminal's modes back itself after
its job dies. `Run` starts varno on a new pseudo-terminal; `differences`
says how two sets of terminal modes differ; `Tally` counts a test's rows;
`transcript` runs varno on a pipe, `rendered` gives the lines a terminal
shows for what varno wrote to it, and `masked` hides the seconds.
"""
import fcntl
import os
import re
import select
import signal
import struct
import subprocess
import tempfile
import termios
import time

PROMPT = b"enter number of grid points NX,NY"
ALTERNATE_SCREEN_OFF = b"\x1b[?1049l"  # xterm's rmcup: leaves the alternate screen
TIMEOUT = 20  # seconds, for a sanitizer build on a busy machine
MODE_FIELDS = ("iflag", "oflag", "cflag", "lflag", "ispeed", "ospeed", "control characters")


def masked(text):
    """The seconds of the report lines vary from run to run."""
    return re.sub(r"CPU=.{8} sec", "CPU=<seconds> sec", text)


def transcript(binary, keys):
    return masked(subprocess.run([binary], input=keys, capture_output=True).stdout.decode())


def rendered(output):
    """The lines a terminal shows for the text varno wrote to it: escape
    sequences left out, CR and BS moving the column, lines cut at LF."""
    text = re.sub(r"\x1b(\[[0-9;?]*[@-~]|[()][0-9A-Za-z]|[=>])", "", output.decode(errors="replace"))
    lines, line, column = [], [], 0
    for character in text:
        if character == "\n":
            lines.append("".join(line).rstrip())
            line, column = [], 0
        elif character == "\r":
            column = 0
        elif character == "\b":
            column = max(0, column - 1)
        else:
            line[column:column + 1] = [character]
            column += 1
    if line:
        lines.append("".join(line).rstrip())
    return "\n".join(lines) + "\n"


def differences(now, expected):
    """The fields of two sets of terminal modes that differ, said in words."""
    said = [f"{name} {now[i]} now, {expected[i]} expected"
            for i, name in enumerate(MODE_FIELDS[:-1]) if now[i] != expected[i]]
    if now[-1] != expected[-1]:
        said.append("control characters differ")
    return ", ".join(said)


class Tally:
    """The rows of a test that passed and failed; each failure printed."""

    def __init__(self):
        self.passed = self.failed = 0

    def row(self, name, failures):
        if failures:
            self.failed += 1
            print(f"FAIL {name}: " + "; ".join(failures))
        else:
            self.passed += 1

    def status(self):
        """Prints the count; the test's exit status."""
        print(f"{self.passed} passed, {self.failed} failed")
        return 0 if self.failed == 0 else 1


class Run:
    """varno on a new pseudo-terminal, in a process group of its own.

    Not in a session of its own: the system does not let SIGTSTP stop a
    process whose group has no parent in the session (an orphaned group).
    `ignored` are signals ignored when it starts, `env` adds to its
    environment, `size` is the rows and columns the terminal reports.
    """

    def __init__(self, binary, term, ignored=(), env=None, size=(25, 80), args=()):
        self.term = term
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", *size, 0, 0))
        self.before = termios.tcgetattr(self.slave)
        self.output = bytearray()
        self.errors = tempfile.TemporaryFile()
        self.status = None
        kept = {number: signal.signal(number, signal.SIG_IGN) for number in ignored}
        self.pid = os.posix_spawn(
            binary, [binary, *args], dict(os.environ, TERM=term, LC_ALL="C.UTF-8", **(env or {})),
            file_actions=[(os.POSIX_SPAWN_DUP2, self.slave, 0),
                          (os.POSIX_SPAWN_DUP2, self.slave, 1),
                          (os.POSIX_SPAWN_DUP2, self.errors.fileno(), 2)],
            setpgroup=0,
            setsigdef=tuple({signal.SIGPIPE, signal.SIGXFSZ, signal.SIGTSTP} - set(ignored)))
        for number, handler in kept.items():
            signal.signal(number, handler)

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
            if self.master is not None and select.select([self.master], [], [], 0.1)[0]:
                self.output += os.read(self.master, 65536)
            elif self.master is None:
                time.sleep(0.05)
        return True

    def changed(self):
        """Whether the program has ended or stopped; its status says which."""
        if self.status is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG | os.WUNTRACED)
            if pid != 0:
                self.status = status
        return self.status is not None

    def ended(self):
        """Whether the program has ended; all it wrote is in the output then."""
        if not self.wait_for(self.changed) or os.WIFSTOPPED(self.status):
            return False
        while self.master is not None and select.select([self.master], [], [], 0)[0]:
            self.output += os.read(self.master, 65536)
        return True

    def said(self):
        self.errors.seek(0)
        return self.errors.read().decode(errors="replace")

    def hang_up(self):
        """The terminal goes away, as when its window is closed."""
        os.close(self.master)
        self.master = None

    def close(self):
        if self.status is None or os.WIFSTOPPED(self.status):
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        if self.master is not None:
            os.close(self.master)
        os.close(self.slave)
        self.errors.close()
