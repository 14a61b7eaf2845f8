#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need and the machine lacks.
# As root it uses apt-get; otherwise it names the missing packages and stops.
set -eu
PKGS=(cmake make g++ clang libclang-rt-14-dev pkg-config libgtest-dev libgmock-dev
      libbenchmark-dev libncurses-dev libvterm-dev librapidcheck-dev tmux valgrind
      ninja-build chromium)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "panelix: these Debian packages are needed: ${missing[*]}" >&2
  echo "panelix: install them with: sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "panelix: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq || true
apt-get install -y -qq "${missing[@]}"
