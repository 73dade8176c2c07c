#!/usr/bin/env python3
"""What varno does when the system refuses a call: one row a failure.

usage: failing_calls.py VARNO FAILING_CALLS

FAILING_CALLS is the library (failing_calls.cpp) preloaded into varno to
make the call of each row fail, as its VARNO_FAIL names it. A call that
fails for anything but a signal must end the session with the reason and
status 1, never be asked again and again; one interrupted by a signal is
made again. A terminal that does not take the modes a front end needs is
said once, and the session runs as a transcript; one that cannot be given
its modes back is said, and the status is 1. Where the session goes on,
its text must be the transcript of the same keys. Prints the count in the
form CI reads.
"""
import os
import re
import subprocess
import sys
import time

from pty_session import (ALTERNATE_SCREEN_OFF, PROMPT, TIMEOUT, Run, Tally, differences, masked,
                         rendered, transcript)

QUESTIONS = (PROMPT, b"do you want the solution listed?(Y/N)",
             b"do you want a map of the solution?(Y/N)", PROMPT)
ANSWERED = (b"3,3\r", b"n", b"n", b"\r")  # the same as b"3,3\nnn\n"
KEYS = b"3,3\nnn\n"
CTRL_Z = b"\x1a"
NO_MEMORY = "Cannot allocate memory"
INSTEAD = "; using a transcript\n"


class Outcome:
    """What a row saw: the status as the shell gives it (None: it did not
    end), standard error, the session's text when the row keeps it, and
    failures of its own checks."""

    def __init__(self, status, said, text=None, failures=()):
        self.status, self.said, self.text, self.failures = status, said, text, list(failures)


def shell_status(returncode):
    return returncode if returncode >= 0 else 128 - returncode


def ended(run):
    if not run.ended():
        return None
    return shell_status(os.waitstatus_to_exitcode(run.status))


def modes_kept(run):
    return [] if run.modes() == run.before else ["modes: " + differences(run.modes(), run.before)]


# Rows on a pseudo-terminal.

def at_prompt(binary, environment, term):
    """The failure met at the first wait for a key: the session ends there."""
    run = Run(binary, term, env=environment)
    try:
        status = ended(run)
        return Outcome(status, run.said(), failures=modes_kept(run) if status is not None else [])
    finally:
        run.close()


def answered(binary, environment, term, modes_back=True):
    """A session typed at its questions; in line mode its lines are the
    transcript's, in full screen its final rows the transcript's last."""
    run = Run(binary, term, env=environment)
    try:
        shown = 0
        for question, keys in zip(QUESTIONS, ANSWERED):
            if not run.wait_for(lambda: question in run.output[shown:]):
                return Outcome(None, run.said(), failures=[f"no {question.decode()}"])
            shown = len(run.output)
            run.type(keys)
        status = ended(run)
        failures = modes_kept(run) if modes_back else []
        output = bytes(run.output)
        if ALTERNATE_SCREEN_OFF in output:  # full screen: only the final screen's rows
            text = masked(rendered(output.rsplit(ALTERNATE_SCREEN_OFF, 1)[-1]))
            whole = transcript(binary, KEYS)
            if not whole.endswith(text) or not text.strip():
                failures.append("the final rows are not the transcript's last")
            text = None
        else:
            text = masked(rendered(output))
        return Outcome(status, run.said(), text, failures)
    finally:
        run.close()


def typed_ahead(binary, environment, term):
    """The front end refuses the terminal: once that is said, the keys are
    typed at once, and the terminal shows their echo, then the transcript."""
    run = Run(binary, term, env=environment)
    try:
        deadline = time.monotonic() + TIMEOUT
        while not run.said() and time.monotonic() < deadline:
            time.sleep(0.05)
        run.type(KEYS.replace(b"\n", b"\r"))
        status = ended(run)
        text = masked(rendered(bytes(run.output)))
        failures = modes_kept(run) if status is not None else []
        echo = "3,3\nnn\n"
        if not text.startswith(echo):
            failures.append(f"not the keys' echo first: {text[:40]!r}")
        return Outcome(status, run.said(), text[len(echo):], failures)
    finally:
        run.close()


def suspended(binary, environment, term):
    """Ctrl-Z at the prompt."""
    run = Run(binary, term, env=environment)
    try:
        if not run.wait_for(lambda: PROMPT in run.output):
            return Outcome(None, run.said(), failures=["no prompt"])
        run.type(CTRL_Z)
        status = ended(run)
        return Outcome(status, run.said(), failures=modes_kept(run) if status is not None else [])
    finally:
        run.close()


# Rows on pipes.

def piped(binary, environment, *, input_blocks=True, output_blocks=True, keys=b"80,80\ny\r",
          args=()):
    """A transcript on pipes, either of them handed over non-blocking: an
    input that has nothing yet, an output that nobody reads."""
    keys_reader, keys_writer = os.pipe()
    output_reader, output_writer = os.pipe()
    os.set_blocking(keys_reader, input_blocks)
    os.set_blocking(output_writer, output_blocks)
    program = subprocess.Popen([binary, *args], stdin=keys_reader, stdout=output_writer,
                               stderr=subprocess.PIPE, env=dict(os.environ, **environment))
    os.close(keys_reader)
    os.close(output_writer)
    if input_blocks:  # else the keys never come
        try:
            os.write(keys_writer, keys)
        except BrokenPipeError:
            pass
    failures = []
    try:
        said = program.communicate(timeout=TIMEOUT)[1].decode()
    except subprocess.TimeoutExpired:
        program.kill()
        said = program.communicate()[1].decode()
        failures.append("did not end")
    os.close(keys_writer)
    if output_blocks:  # else nobody reads it
        with os.fdopen(output_reader, "rb") as output:
            text = masked(output.read().decode())
    else:
        os.close(output_reader)
        text = None
    return Outcome(shell_status(program.returncode), said, text if output_blocks else None, failures)


def transcript_row(binary, environment):
    return piped(binary, environment, keys=KEYS)


# name, VARNO_FAIL, the row and its arguments, status, standard error (a
# pattern), the keys whose transcript the session's text must be (None:
# not compared).
CASES = [
    # A poll that fails is no signal: the session ends with the reason.
    *[(f"poll fails, TERM={term}", "poll", at_prompt, (term,), 1,
       re.escape(f"varno: cannot read the terminal: {NO_MEMORY}\n"), None)
      for term in ("dumb", "xterm")],
    ("poll fails on a non-blocking input", "poll", piped, {"input_blocks": False}, 1,
     re.escape(f"varno: cannot read the input: {NO_MEMORY}\n"), None),
    ("poll fails on a non-blocking output nobody reads", "poll", piped, {"output_blocks": False}, 1,
     re.escape(f"varno: cannot write the transcript: {NO_MEMORY}\n"), None),
    ("poll fails in a paced run's wait", "poll", piped, {"keys": KEYS, "args": ("--pace", "50")},
     1, re.escape(f"varno: cannot wait for the pace: {NO_MEMORY}\n"), None),
    *[(f"polls interrupted by signals, TERM={term}", "poll-interrupted", answered, (term,), 0, "",
       KEYS if term == "dumb" else None)
      for term in ("dumb", "xterm")],
    # The terminal's modes: read back, and a terminal that does not take
    # them is said once and given up for a transcript.
    ("tcgetattr fails, TERM=dumb", "tcgetattr", typed_ahead, ("dumb",), 0,
     re.escape("varno: cannot read the terminal's modes: No such device or address" + INSTEAD), KEYS),
    ("tcgetattr fails, TERM=xterm", "tcgetattr", typed_ahead, ("xterm",), 0,
     re.escape("varno: cannot read the terminal's modes: No such device or address" + INSTEAD), KEYS),
    ("tcsetattr fails, TERM=dumb", "tcsetattr", typed_ahead, ("dumb",), 0,
     re.escape("varno: cannot set the terminal's modes: Invalid argument" + INSTEAD), KEYS),
    *[(f"{name}, TERM={term}", failure, typed_ahead, (term,), 0,
       re.escape("varno: the terminal did not take its new modes" + INSTEAD), KEYS)
      for name, failure, terms in (("tcsetattr fails", "tcsetattr", ("xterm",)),
                                   ("tcsetattr takes only some modes", "tcsetattr-partial",
                                    ("dumb", "xterm")))
      for term in terms],
    *[(f"tcsetattr interrupted by signals, TERM={term}", "tcsetattr-interrupted", answered, (term,),
       0, "", KEYS if term == "dumb" else None)
      for term in ("dumb", "xterm")],
    *[(f"the modes cannot be given back, TERM={term}", "tcsetattr-back", answered,
       (term, False), 1, re.escape("varno: cannot give the terminal its modes back: Invalid argument\n"),
       KEYS if term == "dumb" else None)
      for term in ("dumb", "xterm")],
    # Signal actions.
    ("sigaction fails", "sigaction", transcript_row, (), 1,
     re.escape("varno: cannot catch the ending signals: Invalid argument\n"), None),
    ("sigaction fails on a terminal", "sigaction", at_prompt, ("xterm",), 1,
     re.escape("varno: cannot catch the ending signals: Invalid argument\n"), None),
    ("sigaction for SIGTSTP fails at Ctrl-Z, TERM=dumb", "sigaction-SIGTSTP", suspended, ("dumb",),
     1, re.escape("varno: cannot stop the program: Invalid argument\n"), None),
]


def main():
    binary, library = sys.argv[1:]
    tally = Tally()
    for name, failure, row, arguments, status, said, keys in CASES:
        # A sanitizer's run time is not first among the libraries then.
        environment = {"LD_PRELOAD": library, "VARNO_FAIL": failure,
                       "ASAN_OPTIONS": "verify_asan_link_order=0"}
        if isinstance(arguments, dict):
            outcome = row(binary, environment, **arguments)
        else:
            outcome = row(binary, environment, *arguments)
        failures = outcome.failures
        if outcome.status != status:
            failures.append(f"status {outcome.status}, not {status}")
        if not re.fullmatch(said, outcome.said):
            failures.append(f"standard error: {outcome.said!r}")
        if keys is not None and outcome.text != transcript(binary, keys):
            failures.append(f"the session's text is not the transcript's: {outcome.text!r}")
        tally.row(name, failures)
    return tally.status()


if __name__ == "__main__":
    sys.exit(main())
