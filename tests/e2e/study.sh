#!/usr/bin/env bash
# varno-study end to end under mpiexec: small grids on one process and on
# two, sizes refused before anything runs, a run cut short by its budget,
# and the command line's conventions. Arguments: the binary, mpiexec.
set -u
binary=$1 mpiexec=$2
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
check "one process: no run cut short" lacks "cut by the budget"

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
  '^Gauss-Seidel +~[0-9]+ +~[0-9]+ +~[0-9.e+-]+ +~[0-9.e+-]+ .* cut by the budget after [0-9]+ \(~ extrapolated\)$' \
  "$scratch/out"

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
