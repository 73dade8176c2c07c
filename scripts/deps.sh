#!/usr/bin/env bash
# Installs the Debian packages that varno needs, when they are missing and
# this user can install them; otherwise names them and fails. With "run",
# only what building and running the program needs; else the test tools too.
set -eu
packages=(g++ cmake ninja-build pkg-config libncurses-dev nlohmann-json3-dev libplplot-dev
          liblapacke-dev)
[ "${1:-}" = run ] ||
  packages+=(libgtest-dev libbenchmark-dev tmux clang libclang-rt-14-dev librsvg2-bin man-db
             python3 chromium)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq && apt-get install -y -qq "${missing[@]}"
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  sudo apt-get update -qq && sudo apt-get install -y -qq "${missing[@]}"
else
  echo "varno needs these Debian packages: ${missing[*]}" >&2
  echo "install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
