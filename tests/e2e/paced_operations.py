#!/usr/bin/env python3
"""The floating-point operations of each run of a report, counted as the
manual page says for --pace, from each run's measures (the length of its
history): one line per run, in the report's order, of the grid, the solver,
its measures, its operations, its seconds by the monotonic clock and the
report line's seconds. Argument: the report directory."""
import glob
import json
import os
import sys


def operations(solver, NX, NY, measures):
    """Up to a run's last error measure, when its last wait begins."""
    NXY = NX * NY
    if measures == 0:
        return 0
    if solver != "Hestenes-Stiefel":
        # 2 a neighbour term, 4 terms a node, one fewer at a boundary node and
        # two fewer at nodes 1 and NXY; the quotient and the change; SOR's
        # relaxation 3 more
        terms = 4 * NXY - (2 * NX + 2 * NY - 4) - 2
        sweep = 2 * terms + 2 * NXY + (3 * NXY if solver == "SOR" else 0)
        return NXY + measures * sweep + (measures - 1)  # guess, sweeps, stopping tests
    band = 2 * (2 * (NXY - NX) + NXY + 2 * (NXY - 1))  # a product and a sum a term
    total = NXY + NXY + band  # the guess, then r = A*x - B up to the first measure
    if measures >= 2:
        first = 29 * NXY - 8 * NX - 8 + 2  # 29 a node and the test's and alpha's scalars
        total += first - (NXY + band) + 2 * NXY  # its rest, and measure 2's residual
    if measures >= 3:
        total += (measures - 2) * (22 * NXY - 4 * NX - 4 + 3)  # and beta's quotient
    return total


def main(folder):
    for path in sorted(glob.glob(os.path.join(folder, "[0-9][0-9][0-9]-*.json"))):
        grid = json.load(open(path))
        for run in grid["runs"]:
            measures = len(run["history"])
            print(os.path.basename(path)[:-5], run["solver"].replace(" ", "_"), measures,
                  operations(run["solver"], grid["nx"], grid["ny"], measures),
                  run["seconds"], run["seconds_shown"])


if __name__ == "__main__":
    main(sys.argv[1])
