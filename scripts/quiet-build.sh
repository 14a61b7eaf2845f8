#!/usr/bin/env bash
# Builds CMake targets showing only what the compiler and linker say. The
# build tool's progress lines share one terminal line that is cleared at the
# end (and are dropped when the output is not a terminal), so nothing but
# warnings and errors is left around the program that runs next.
#   quiet-build.sh BUILD_DIR JOBS [TARGET...]
set -o pipefail
dir=$1
jobs=$2
shift 2
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
tty=0
[ -t 1 ] && tty=1
cmake --build "$dir" -j"$jobs" "${targets[@]}" 2>&1 | awk -v tty=$tty '
  /^\[[0-9]+\/[0-9]+\] / || /^ninja: no work to do\.$/ || /^-- / {
    if (tty) { printf "\r\033[K%s", substr($0, 1, 79); fflush(); shown = 1 }
    next
  }
  {
    if (shown) { printf "\r\033[K"; shown = 0 }
    print; fflush()
  }
  END { if (shown) printf "\r\033[K" }'
