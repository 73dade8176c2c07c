#!/usr/bin/env python3
"""The terminal's modes given back, in both terminal modes, however varno ends.

usage: terminal_modes.py VARNO

Runs varno on a pseudo-terminal of this script's own with TERM=xterm and
TERM=dumb; not under a shell, which would set the modes back itself after
its job dies. A crash signal (SIGSEGV, SIGABRT, SIGQUIT) sent once the
prompt shows must end the program by that signal with the modes as they
were before. Ctrl-Z must stop it with the modes given back and take them
again when it is continued, and Ctrl-C then end it with status 130 and the
modes given back; the line being typed must be seen again after it is
continued. When SIGTSTP was ignored at start, Ctrl-Z is an ordinary key. Prints the count in the form CI reads.
"""
import os
import resource
import signal
import sys
import termios

from pty_session import ALTERNATE_SCREEN_OFF, PROMPT, Run, Tally, differences, rendered

CTRL_C, CTRL_Z = b"\x03", b"\x1a"
CTRL_Z_GLYPH = "\u2192".encode()  # code page 437's glyph of 1Ah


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


def resumed(run, _):
    """Type 12, Ctrl-Z, fg, type 3: the line being typed is seen again, in
    line mode written anew as far as the cursor, the prompt with it."""
    if not run.wait_for(lambda: PROMPT in run.output):
        return ["no prompt"]
    run.type(b"12")
    if not run.wait_for(lambda: b"12" in run.output[run.output.rindex(PROMPT):]):
        return ["12 not echoed"]
    run.type(CTRL_Z)
    if not run.wait_for(run.changed) or not os.WIFSTOPPED(run.status):
        return ["Ctrl-Z did not stop the program"]
    shown = len(run.output)
    os.kill(run.pid, signal.SIGCONT)
    run.status = None
    if not run.wait_for(lambda: reads_raw(run.modes())):
        return ["the terminal not taken again after fg"]
    run.type(b"3")
    line = (PROMPT + b" 123").decode()
    if not run.wait_for(lambda: line in rendered(bytes(run.output[shown:]))):
        return [f"after fg the terminal shows {rendered(bytes(run.output[shown:]))[-80:]!r}"]
    run.type(CTRL_C)
    if not run.ended() or not os.WIFEXITED(run.status) or os.WEXITSTATUS(run.status) != 130:
        return ["Ctrl-C did not end the program with 130"]
    return []


def reads_raw(modes):
    return modes[3] & (termios.ICANON | termios.ECHO) == 0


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
         (crash, signal.SIGQUIT, False), (suspend, None, False), (resumed, None, False),
         (ctrl_z_typed, None, True)]


def main():
    binary = sys.argv[1]
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # no core files from the crashes
    tally = Tally()
    for term in ("xterm", "dumb"):
        for case, crash_signal, ignore_stop in CASES:
            run = Run(binary, term, (signal.SIGTSTP,) if ignore_stop else ())
            try:
                failures = case(run, crash_signal)
                if failures and run.said():
                    failures.append("standard error: " + run.said())
            finally:
                run.close()
            name = f"TERM={term} {crash_signal.name if crash_signal else case.__name__}"
            tally.row(name, failures)
    return tally.status()


if __name__ == "__main__":
    sys.exit(main())
