#!/usr/bin/env python3
"""The tests left out of the e2e label never start varno.

usage: labels.py CTEST BUILD VARNO

A run without the e2e label (the cross build runs its tests so, under an
emulator, where the end-to-end scripts cannot run the program) must hold
no test that runs the program itself. Names every such test found there.
"""
import json
import subprocess
import sys


def main():
    ctest, build, varno = sys.argv[1:]
    listed = subprocess.run([ctest, "--test-dir", build, "-N", "-LE", "e2e", "--show-only=json-v1"],
                            capture_output=True, text=True, check=True)
    tests = json.loads(listed.stdout)["tests"]
    unlabelled = [test["name"] for test in tests if varno in test["command"]]
    for name in unlabelled:
        print(f"FAIL {name} runs varno but has no e2e label")
    print(f"{len(tests) - len(unlabelled)} tests without the label, none of them running varno"
          if not unlabelled else f"{len(unlabelled)} of {len(tests)} run varno")
    return 1 if unlabelled or not tests else 0


if __name__ == "__main__":
    sys.exit(main())
