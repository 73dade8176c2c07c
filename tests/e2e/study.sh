#!/usr/bin/env bash
# varno-study end to end under mpiexec: small grids on one process and on
# two, sizes refused before anything runs, a run cut short by its budget,
# the report, the counts on 80x80 beside varno's own report's, and the
# command line's conventions. Arguments: the binary, mpiexec, varno.
set -u
binary=$1 mpiexec=$2 varno=$3
. "$(dirname "$0")/lib.sh"
# However many cores this machine has, two processes may share one; none
# is bound to a core, so that tests beside this one are not held up.
launch=("$mpiexec" --oversubscribe --bind-to none)
[ "$(id -u)" -ne 0 ] || launch+=(--allow-run-as-root)
on() {  # processes, arguments...: runs the study, its output in $scratch/out and err
  local processes=$1
  shift
  "${launch[@]}" -n "$processes" "$binary" "$@" >"$scratch/out" 2>"$scratch/err"
}
has() { grep -qF -- "$1" "$scratch/${2:-out}"; }
lacks() { ! grep -qF -- "$1" "$scratch/${2:-out}"; }

on 1 --grids 20x20,41x30 --budget 60
check "one process ends well" [ $? = 0 ]
check "one process: both grids" has "41x30: 1092 unknowns on 1 process"
for label in Gauss-Seidel "SOR, ω = 1.5" "SOR, optimal ω" "CG + ICC(0)" "CG + GAMG" \
             "CG + BoomerAMG" "CG + geometric multigrid" "Cholesky (CHOLMOD)" "sine transform (FFTW)"; do
  check "one process runs $label" [ "$(grep -c "^$label  " "$scratch/out")" = 2 ]
done
check "one process: no run cut short" lacks "cut after"

on 2 --grids 20x20,41x30 --budget 60
check "two processes end well" [ $? = 0 ]
check "two processes: both grids" has "41x30: 1092 unknowns on 2 processes"
for label in "process-local SOR, ω = 1" "process-local SOR, ω = 1.5" "CG + block Jacobi ICC(0)" \
             "CG + BoomerAMG" "CG + geometric multigrid" "Cholesky (MUMPS)"; do
  check "two processes run $label" [ "$(grep -c "^$label  " "$scratch/out")" = 2 ]
done
check "two processes: Gauss-Seidel is not called so" lacks "Gauss-Seidel"
check "two processes: the sine transform says why it does not run" \
  has "sine transform (FFTW): runs on one process only"

on 1 --grids 80x80,40000x40000
check "a size past the memory is refused" [ $? = 2 ]
check "the refusal says what it needs" grep -qE \
  '^varno-study: 40000x40000 needs about [0-9]+ MiB a process \(1 on this machine\), more than the [0-9]+ MiB free$' \
  "$scratch/err"
check "nothing runs before a refusal" [ ! -s "$scratch/out" ]
on 1 --grids 50000x50000
check "a size past the indices is refused" [ $? = 2 ]
check "the refusal names the indices" has \
  "varno-study: 50000x50000 has 2499800004 unknowns, more than PETSc's 32-bit indices here can count (2147483647)" err
on 2 --grids 3x3
check "a grid too small for the processes is refused" [ $? = 2 ]
check "the refusal names the processes" has "varno-study: 3x3 is too small to share among 2 processes" err

on 1 --grids 320x320 --methods gauss_seidel,cg --budget 0.05
check "a run cut short ends well" [ $? = 0 ]
check "a run cut short says so" grep -qE \
  '^Gauss-Seidel +~[0-9]+ +~[0-9]+ +~[0-9.e+-]+ +~[0-9.e+-]+ .*  ~ cut after [0-9]+$' \
  "$scratch/out"

# The report: study.json, the pictures and the page, merged run by run.
report=$scratch/report
on 1 --grids 34x34,50x50,66x66 --methods gauss_seidel,cg,cg_mg,cholesky,sine_transform --report "$report"
check "a study with a report ends well" [ $? = 0 ]
check "the study names its report" has "the report: $report/study.html"
for file in study.json study.html study-iterations.svg study-seconds.svg study-seconds-per-unknown.svg; do
  check "the report has $file" [ -s "$report/$file" ]
done
check "no speed-ups without a scaling study" [ ! -e "$report/study-speedup.svg" ]
study_json() {  # a Python expression over the document d, true or false
  python3 -c "import json, sys; d = json.load(open('$report/study.json')); sys.exit(0 if ($1) else 1)"
}
check "study.json holds every run" study_json 'len(d["runs"]) == 15'
check "each run has the study's fields" study_json \
  'all(set(["method", "nx", "ny", "unknowns", "processes", "iterations", "true_error_iterations",
            "setup_seconds", "solve_seconds", "memory_bytes", "capped"]) <= set(r) for r in d["runs"])'
check "unknowns are the interior nodes" study_json \
  'all(r["unknowns"] == (r["nx"] - 2) * (r["ny"] - 2) for r in d["runs"])'
check "a direct solve has no iterations" study_json \
  'all(r["iterations"] is None for r in d["runs"] if r["method"] in ("cholesky_cholmod", "sine_transform"))'
check "the direct solves reach the residual's target" study_json \
  'all(r["final_residual"] < 1e-12 for r in d["runs"] if r["iterations"] is None)'
# Over grids of 1024 to 4096 unknowns the methods' laws already show.
check "Gauss-Seidel's iterations grow as the unknowns" study_json \
  '0.9 <= d["scaling"]["iterations"]["gauss_seidel"] <= 1.1'
check "CG's iterations grow as their square root" study_json '0.4 <= d["scaling"]["iterations"]["cg"] <= 0.6'
check "multigrid's iterations do not grow" study_json 'abs(d["scaling"]["iterations"]["cg_mg"]) <= 0.1'
check "every picture is whole SVG" python3 -c "
import sys, xml.dom.minidom
for name in sys.argv[1:]: xml.dom.minidom.parse(name)" "$report"/*.svg
on 1 --scaling strong --grids 66x66 --methods cg,gauss_seidel --report "$report"
check "a strong scaling study on one process" [ $? = 0 ]
on 2 --scaling strong --grids 66x66 --methods cg,gauss_seidel --report "$report"
check "a strong scaling study on two processes" [ $? = 0 ]
check "the studies merged" study_json 'len(d["runs"]) == 19 and len(d["studies"]) == 3'
check "the speed-up of CG is there" study_json \
  '[s["method"] for s in d["speedup"]["strong"]] == ["cg"] and list(d["speedup"]["strong"][0]["ratio"]) == ["1", "2"]'
check "the speed-ups' picture is drawn" [ -s "$report/study-speedup.svg" ]
check "the page shows the speed-ups" grep -q 'src="study-speedup.svg"' "$report/study.html"

before=$(cat "$report/study.json")
printf 'not json' >"$scratch/not-json" && mkdir "$scratch/broken" && cp "$scratch/not-json" "$scratch/broken/study.json"
on 1 --grids 20x20 --report "$scratch/broken"
check "a study.json that is not one is refused" [ $? = 2 ]
check "the refusal says why" has "varno-study: $scratch/broken/study.json cannot be merged with: it is not JSON" err
check "nothing runs before the report's refusal" [ ! -s "$scratch/out" ]
check "the file refused is kept" [ "$(cat "$scratch/broken/study.json")" = "not json" ]
on 1 --grids 20x20 --report "$scratch/not-json"
check "a report that is a file is refused" [ $? = 2 ]
check "the refusal names the file" has "varno-study: '$scratch/not-json' is not a directory" err
mkdir "$scratch/session" && touch "$scratch/session/index.html"
on 1 --grids 20x20 --report "$scratch/session"
check "a varno session's report is refused" [ $? = 2 ]
check "the study left the earlier report alone" [ "$(cat "$report/study.json")" = "$before" ]

# On 80x80 the study (double precision) and varno's report (the program's
# own arithmetic, its runs continued past their stop) count the iterations
# to the true error's fall alike, within 2 %.
printf '80,80\nnn\n' | "$varno" --report "$scratch/session80" >/dev/null
on 1 --grids 80x80 --methods gauss_seidel,sor,cg --report "$scratch/agreement"
check "the 80x80 study ends well" [ $? = 0 ]
check "the counts agree with varno's report within 2 %" python3 -c "
import json, sys
study = {r['method']: r['true_error_iterations'] for r in json.load(open(sys.argv[1]))['runs']}
session = {r['solver']: r['to_true_reduction']['iterations'] for r in json.load(open(sys.argv[2]))['runs']}
pairs = [('gauss_seidel', 'Gauss-Seidel'), ('sor_1.5', 'SOR'), ('cg', 'Hestenes-Stiefel')]
sys.exit(0 if all(abs(study[a] - session[b]) <= 0.02 * session[b] for a, b in pairs) else 1)
" "$scratch/agreement/study.json" "$scratch/session80/001-80x80.json"

on 1 --help
check "--help" [ $? = 0 ]
check "--help tells the usage" has "usage: varno-study"
on 1 --version
check "--version" [ $? = 0 ]
check "--version names the version" grep -qE '^varno-study [0-9]+\.[0-9]+\.[0-9]+$' "$scratch/out"
on 1 --sides 80
check "a wrong argument" [ $? = 2 ]
check "a wrong argument says why" has "varno-study: --sides takes FIRST..LAST, 3 <= FIRST <= LAST, not '80'" err
finish
