#!/usr/bin/env python3
"""Faults of the outside world that the front ends contain: one row a fault.

usage: front_end_faults.py VARNO

Each row sets up its trigger (a limit set here, a pipe or a pseudo-terminal
of this script's own, a terminal description compiled here with tic, an
environment variable), runs varno and checks its status and what it said
on standard error; where the session should go on, its text must be the
transcript of the same keys without the trigger, and on a terminal the
modes afterwards must be the modes before. Prints the count in the form CI
reads.
"""
import difflib
import fcntl
import os
import re
import resource
import select
import signal
import subprocess
import sys
import tempfile
import termios
import time

from pty_session import (ALTERNATE_SCREEN_OFF, PROMPT, TIMEOUT, Run, Tally, differences, masked,
                         rendered, transcript)

LISTING_QUESTION = b"do you want the solution listed?(Y/N)"
MAP_QUESTION = b"do you want a map of the solution?(Y/N)"
SMALL_GRIDS = b"3,3\nnn" * 40 + b"\n"  # some 16 KB of transcript, twice the limit below
FILE_LIMIT = 8192  # bytes, for RLIMIT_FSIZE
LARGEST_RESIDENT = 200 << 20  # bytes: the program needs a few tens of MB
TERMINFO_SOURCE = """\
huge|a description of a screen of 30000 by 30000,
\tcols#30000, lines#30000, use=xterm,
paper|a terminal that prints on paper,
\thc, am, cols#132, bel=^G, cr=\\r, cud1=\\n, ind=\\n,
longreset|a terminal whose alternate screen is left by a long sequence,
\trmcup=\\E[?1049l""" + "\\E[0m" * 70 + """, use=xterm,
"""
CONTROLS_IN_TERM = "x\x1b]0;x\x07"


class Outcome:
    """What a row saw: the status as the shell gives it, standard error, the
    session's text when the row keeps it (`tail`: only the final screen's
    rows, the end of a transcript), and failures of its own checks."""

    def __init__(self, status, said, text=None, failures=(), tail=False):
        self.status, self.said, self.text, self.failures = status, said, text, list(failures)
        self.tail = tail


def status_of(wait_status):
    return shell_status(os.waitstatus_to_exitcode(wait_status))


def shell_status(returncode):
    """A status as the shell says it: 128 + the signal that ended the program."""
    return returncode if returncode >= 0 else 128 - returncode


def final_rows(run):
    """The final screen's rows that a full-screen session leaves behind."""
    return rendered(bytes(run.output).rsplit(ALTERNATE_SCREEN_OFF, 1)[-1])


def modes_kept(run):
    if run.modes() == run.before:
        return []
    return ["modes: " + differences(run.modes(), run.before)]


def resident(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    return 0


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # user and system time


def wait_blocked(pid, fd, full):
    """Waits until the program has all but filled the output that nobody
    reads (`full` bytes unread on `fd`: a pipe holds 64 KiB, the terminal's
    side 4 KiB) and stopped working: it is blocked in its write. Whether it
    got there."""
    deadline = time.monotonic() + TIMEOUT * 3
    ticks, since = -1, time.monotonic()
    while time.monotonic() < deadline:
        unread = bytearray(4)
        fcntl.ioctl(fd, termios.FIONREAD, unread)
        now = cpu_ticks(pid)
        if now != ticks:
            ticks, since = now, time.monotonic()
        if int.from_bytes(unread, sys.byteorder) >= full and time.monotonic() - since > 0.5:
            return True
        time.sleep(0.05)
    return False


def ended_within(process_id, seconds):
    """The wait status once the program has ended, or None after `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        pid, status = os.waitpid(process_id, os.WNOHANG)
        if pid != 0:
            return status
        time.sleep(0.02)
    return None


class FileSizeLimit:
    """RLIMIT_FSIZE for the programs started meanwhile, as `ulimit -f` sets it."""

    def __enter__(self):
        self.kept = resource.getrlimit(resource.RLIMIT_FSIZE)
        resource.setrlimit(resource.RLIMIT_FSIZE, (FILE_LIMIT, self.kept[1]))

    def __exit__(self, *_):
        resource.setrlimit(resource.RLIMIT_FSIZE, self.kept)


# Rows on pipes and files.

def limited_transcript(binary, scratch):
    """A transcript into a file that reaches the file-size limit: what was
    written is the transcript's start, up to the limit."""
    path = os.path.join(scratch, "limited")
    with FileSizeLimit(), open(path, "wb") as out:
        done = subprocess.run([binary], input=SMALL_GRIDS, stdout=out, stderr=subprocess.PIPE)
    with open(path, "rb") as written:
        kept = written.read()
    whole = transcript(binary, SMALL_GRIDS).splitlines()
    lines = masked(kept.decode()).splitlines()[:-1]  # the last one may be cut
    failures = [] if len(kept) == FILE_LIMIT else [f"{len(kept)} bytes written, not {FILE_LIMIT}"]
    if lines != whole[:len(lines)]:
        failures.append("the file is not the transcript's start")
    return Outcome(shell_status(done.returncode), done.stderr.decode(), failures=failures)


def limited_report(binary, scratch):
    """Report files past the file-size limit: each is named, none is left
    half written, the others are written."""
    keys = b"10,10\nnn25,25\nnn\n"
    whole = os.path.join(scratch, "whole")
    subprocess.run([binary, "--report", whole], input=keys, capture_output=True)
    limited = os.path.join(scratch, "report")
    with FileSizeLimit():
        done = subprocess.run([binary, "--report", limited], input=keys, capture_output=True)
    said = done.stderr.decode()
    # A line a grid: its first file missing named, the others counted.
    lines = re.findall(r"^varno: cannot write the report file .*/([^/]+?)"
                       r"(?: and (\d+) more files? of (\S+|the session))?: File too large$",
                       said, re.MULTILINE)
    present = set(os.listdir(limited))
    failures = []
    if not lines:
        failures.append("no file reached the limit")
    def group_of(name):
        stem = re.match(r"\d{3}-\d+x\d+", name)
        return stem.group() if stem else "the session"
    absent = set(os.listdir(whole)) - present
    for first, more, of in lines:
        group = group_of(first)
        missing = {name for name in absent if group_of(name) == group}
        if first in present or (more and of != group) or len(missing) != 1 + int(more or 0):
            failures.append(f"{first} and {more or 0} more of {of}: {sorted(missing)} missing")
    named = {first for first, _, _ in lines}
    if len(named) != len(lines):
        failures.append("a file named twice")
    if {group_of(name) for name in absent} != {group_of(name) for name in named}:
        failures.append(f"missing {sorted(absent)}, named {sorted(named)}")
    return Outcome(shell_status(done.returncode), said, masked(done.stdout.decode()), failures)


def blocked_pipe(binary, _):
    """SIGTERM while the transcript waits on a pipe that nobody reads."""
    reader, writer = os.pipe()
    errors = tempfile.TemporaryFile()
    program = subprocess.Popen([binary], stdin=subprocess.PIPE, stdout=writer, stderr=errors)
    os.close(writer)
    program.stdin.write(b"80,80\ny\r")
    program.stdin.close()
    failures = [] if wait_blocked(program.pid, reader, 60000) else ["never blocked"]
    program.send_signal(signal.SIGTERM)
    try:
        status = program.wait(timeout=5)
    except subprocess.TimeoutExpired:
        program.kill()
        status = program.wait()
        failures.append("the write went on waiting")
    os.close(reader)
    errors.seek(0)
    return Outcome(shell_status(status), errors.read().decode(), None, failures)


def non_blocking(binary, _, end):
    """Standard input or output handed over with O_NONBLOCK set: the input
    comes late, or the output is read slowly."""
    keys_reader, keys_writer = os.pipe()
    output_reader, output_writer = os.pipe()
    os.set_blocking(keys_reader if end == "input" else output_writer, False)
    program = subprocess.Popen([binary], stdin=keys_reader, stdout=output_writer,
                               stderr=subprocess.PIPE)
    os.close(keys_reader)
    os.close(output_writer)
    time.sleep(0.2)  # nothing to read meanwhile
    try:
        os.write(keys_writer, b"80,80\ny\r")
    except BrokenPipeError:
        pass  # the program has ended already
    os.close(keys_writer)
    out = bytearray()
    while chunk := os.read(output_reader, 4096):
        out += chunk
        time.sleep(0.001)  # slower than the program writes
    os.close(output_reader)
    said = program.stderr.read().decode()
    return Outcome(shell_status(program.wait()), said, masked(out.decode()))


# Rows on a pseudo-terminal.

def blocked_terminal(binary, _, term, number):
    """An ending signal while the terminal is not read and the program waits
    in its write, in either terminal mode."""
    run = Run(binary, term)
    try:
        if not run.wait_for(lambda: PROMPT in run.output):
            return Outcome(None, run.said(), failures=["no prompt"])
        run.type(b"80,80\r")
        if not run.wait_for(lambda: LISTING_QUESTION in run.output):
            return Outcome(None, run.said(), failures=["no listing question"])
        run.type(b"y" * 400)  # a page of the listing a key, from here on unread
        failures = [] if wait_blocked(run.pid, run.master, 4000) else ["never blocked"]
        os.kill(run.pid, number)
        status = ended_within(run.pid, 5)
        if status is None:
            return Outcome(None, run.said(), failures=failures + ["the write went on waiting"])
        run.status = status
        return Outcome(status_of(status), run.said(), None, failures + modes_kept(run))
    finally:
        run.close()


def lost_terminal(binary, _, term):
    """The terminal goes away at the prompt, SIGHUP ignored as under nohup."""
    run = Run(binary, term, ignored=(signal.SIGHUP,))
    try:
        if not run.wait_for(lambda: PROMPT in run.output):
            return Outcome(None, run.said(), failures=["no prompt"])
        run.hang_up()
        if not run.ended():
            return Outcome(None, run.said(), failures=["did not end"])
        return Outcome(status_of(run.status), run.said())
    finally:
        run.close()


def terminal_session(binary, scratch, term, keys, size=(25, 80)):
    """A session typed at a terminal, one group of keys at each question;
    its text, the final rows in full-screen mode or every line in line
    mode, is compared with the transcript of the same keys."""
    database = os.path.join(scratch, "terminfo")
    if not os.path.isdir(database):
        source = os.path.join(scratch, "descriptions")
        with open(source, "w") as descriptions:
            descriptions.write(TERMINFO_SOURCE)
        subprocess.run(["tic", "-x", "-o", database, source], check=True)
    run = Run(binary, term, env={"TERMINFO": database}, size=size)
    try:
        failures = []
        shown = 0
        for question, typed in zip((PROMPT, LISTING_QUESTION, MAP_QUESTION, PROMPT), keys):
            if not run.wait_for(lambda: question in run.output[shown:]
                                or resident(run.pid) > LARGEST_RESIDENT):
                return Outcome(None, run.said(), failures=[f"no {question.decode()}"])
            if resident(run.pid) > LARGEST_RESIDENT:
                return Outcome(None, run.said(), failures=[f"{resident(run.pid)} bytes resident"])
            shown = len(run.output)
            run.type(typed)
        if not run.ended():
            return Outcome(None, run.said(), failures=["did not end"])
        full_screen = ALTERNATE_SCREEN_OFF in run.output
        text = final_rows(run) if full_screen else rendered(bytes(run.output))
        return Outcome(status_of(run.status), run.said(), masked(text), modes_kept(run),
                       tail=full_screen)
    finally:
        run.close()


ANSWERED = (b"3,3\r", b"n", b"n", b"\r")  # the same as b"3,3\nnn\n"
SPECIAL_KEYS = (b"3,3\r", b"\x1b[A", b"\x1bOP", b"\r")  # the same as b"3,3\n\0\0\n"
UNKNOWN = ("varno: unknown terminal type 'x\\x1b]0;x\\x07'; "
           "using the built-in description of an ANSI terminal\n")
LOST = "varno: cannot write to the terminal: Input/output error\n"

# name, row, its arguments, status, standard error (a pattern), the keys of
# the transcript that the session's text must equal (None: not compared).
CASES = [
    ("file-size limit on the transcript", limited_transcript, (), 1,
     "varno: cannot write the transcript: File too large\n", None),
    ("file-size limit on report files", limited_report, (), 1,
     r"(varno: cannot write the report file .*: File too large\n)+", b"10,10\nnn25,25\nnn\n"),
    ("SIGTERM on a pipe nobody reads", blocked_pipe, (), 143, "", None),
    *[(f"SIG{name} on a terminal nobody reads, TERM={term}", blocked_terminal, (term, number),
       128 + number, "", None)
      for term in ("xterm", "dumb")
      for name, number in (("TERM", signal.SIGTERM), ("HUP", signal.SIGHUP),
                           ("INT", signal.SIGINT))],
    ("non-blocking input", non_blocking, ("input",), 0, "", b"80,80\ny\r"),
    ("non-blocking output", non_blocking, ("output",), 0, "", b"80,80\ny\r"),
    *[(f"lost terminal, TERM={term}", lost_terminal, (term,), 1, re.escape(LOST), None)
      for term in ("xterm", "vt100", "dumb")],
    ("a description of 30000 by 30000 on a terminal of 0 by 0", terminal_session,
     ("huge", ANSWERED, (0, 0)), 0, "", b"3,3\nnn\n"),
    *[(f"a terminal of {columns} by {rows}, TERM=xterm", terminal_session,
       ("xterm", ANSWERED, (rows, columns)), 0,
       re.escape(f"varno: the terminal is {columns} by {rows}, smaller than the program's 80 by 25"
                 " screen: it shows as much as fits, the cursor's row in view\n"), None)
      for rows, columns in ((20, 60), (24, 80), (25, 79))],
    ("a hard-copy description", terminal_session, ("paper", ANSWERED), 0,
     re.escape("varno: 'paper' is a hard-copy terminal; using line mode\n"), b"3,3\nnn\n"),
    ("a reset longer than a crash can send", terminal_session, ("longreset", ANSWERED), 0,
     re.escape("varno: the reset sent on a crash leaves out rmcup, which does not fit in its "
               "256 bytes\n"), b"3,3\nnn\n"),
    ("control characters in TERM", terminal_session, (CONTROLS_IN_TERM, ANSWERED), 0,
     re.escape(UNKNOWN), None),  # the built-in description has no alternate screen
    *[(f"cursor and function keys, TERM={term}", terminal_session, (term, SPECIAL_KEYS), 0, "",
       b"3,3\n\0\0\n")
      for term in ("xterm", "dumb")],
]


def main():
    binary = sys.argv[1]
    for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(number, signal.SIG_DFL)  # the rows send them; the program must not inherit them ignored
    tally = Tally()
    for name, row, arguments, status, said, keys in CASES:
        with tempfile.TemporaryDirectory() as scratch:
            outcome = row(binary, scratch, *arguments)
        failures = outcome.failures
        if outcome.status != status:
            failures.append(f"status {outcome.status}, not {status}")
        if not re.fullmatch(said, outcome.said):
            failures.append(f"standard error: {outcome.said!r}")
        if keys is not None:
            expected = transcript(binary, keys)
            if outcome.tail:  # as many of its last lines as the text has
                expected = "".join(expected.splitlines(True)[-len(outcome.text.splitlines()):])
            if not outcome.text or outcome.text != expected:
                diff = difflib.unified_diff(expected.splitlines(), (outcome.text or "").splitlines(),
                                            "transcript", "session", lineterm="")
                failures.append("the session's text is not the transcript's:\n" +
                                "\n".join(list(diff)[:30]))
        tally.row(name, failures)
    return tally.status()


if __name__ == "__main__":
    sys.exit(main())
