#!/usr/bin/env bash
# Installs the Debian packages that varno needs, when they are missing and
# this user can install them; otherwise names them and fails. With "run",
# only what building and running the program needs; with "study", that and
# PETSc and OpenMPI, which varno-study needs; with "cross", that and
# the aarch64 cross compiler, qemu-user and the arm64 package lists that
# scripts/cross-check takes its libraries from; else the study's packages and
# the test tools too, and the locale with a decimal comma that the terminal
# tests run a report under.
set -eu
packages=(g++ cmake ninja-build pkg-config libncurses-dev nlohmann-json3-dev libplplot-dev
          liblapacke-dev zlib1g-dev libfftw3-dev)
# PETSc brings hypre, MUMPS and CHOLMOD (SuiteSparse) with it.
study_packages=(petsc-dev openmpi-bin)
arm64_lists=no
comma_locale=no
case "${1:-}" in
  run) ;;
  study) packages+=("${study_packages[@]}") ;;
  cross)
    packages+=(g++-aarch64-linux-gnu qemu-user python3)
    dpkg --print-foreign-architectures | grep -qx arm64 || arm64_lists=missing ;;
  *)
    packages+=("${study_packages[@]}" libgtest-dev libpng-dev libbenchmark-dev tmux clang libclang-rt-14-dev
               librsvg2-bin man-db python3 chromium locales)
    locale -a 2>/dev/null | grep -qx de_DE.utf8 || comma_locale=missing ;;
esac
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && [ $arm64_lists = no ] && [ $comma_locale = no ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  as_root=(sudo)
else
  [ ${#missing[@]} -eq 0 ] || {
    echo "varno needs these Debian packages: ${missing[*]}" >&2
    echo "install them with: sudo apt-get install ${missing[*]}" >&2
  }
  [ $arm64_lists = no ] || {
    echo "varno's cross-check needs Debian's arm64 package lists" >&2
    echo "add them with: sudo dpkg --add-architecture arm64 && sudo apt-get update" >&2
  }
  [ $comma_locale = no ] || {
    echo "varno's tests need the locale de_DE.UTF-8" >&2
    echo "add it with: sudo sh -c \"echo 'de_DE.UTF-8 UTF-8' >>/etc/locale.gen && locale-gen\"" >&2
  }
  exit 1
fi
[ $arm64_lists = no ] || "${as_root[@]}" dpkg --add-architecture arm64
if [ ${#missing[@]} -gt 0 ] || [ $arm64_lists != no ]; then
  "${as_root[@]}" apt-get update -qq
  [ ${#missing[@]} -eq 0 ] || "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
fi
if [ $comma_locale != no ]; then
  # Debian's locale-gen makes the locales that /etc/locale.gen names.
  "${as_root[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen ||
    echo 'de_DE.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  "${as_root[@]}" locale-gen >/dev/null
fi
