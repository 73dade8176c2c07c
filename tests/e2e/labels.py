#!/usr/bin/env python3
"""The tests left out of the e2e label are unit tests alone.

usage: labels.py CTEST BUILD

A run without the e2e label (the cross build runs its tests so, under an
emulator, where the end-to-end scripts cannot run) must hold nothing but
the cases of the unit test programs, each started with its --gtest_filter.
Names every other test found there.
"""
import json
import subprocess
import sys


def main():
    ctest, build = sys.argv[1:]
    listed = subprocess.run([ctest, "--test-dir", build, "-N", "-LE", "e2e", "--show-only=json-v1"],
                            capture_output=True, text=True, check=True)
    tests = json.loads(listed.stdout)["tests"]
    unlabelled = [test["name"] for test in tests
                  if not any(argument.startswith("--gtest_filter=") for argument in test["command"])]
    for name in unlabelled:
        print(f"FAIL {name} runs without the e2e label but is no unit test's case")
    print(f"{len(tests) - len(unlabelled)} unit test cases, {len(unlabelled)} others")
    return 1 if unlabelled or not tests else 0


if __name__ == "__main__":
    sys.exit(main())
