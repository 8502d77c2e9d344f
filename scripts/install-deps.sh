#!/usr/bin/env bash
# Installs the Debian packages that building, testing and benchmarking Vorlane
# need, and nothing when they are all present already (no apt-get update then,
# so a second run costs a fraction of a second).
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins fonts-liberation
  libgtest-dev libgmock-dev libbenchmark-dev
  libgmp-dev libmpfr-dev libboost-dev libprimesieve-dev libflint-dev
  doxygen dpkg-dev file lintian desktop-file-utils
  libopenmpi-dev openmpi-bin
)
# Only the charts of scripts/bench --plot need these: `install-deps.sh plot`.
plot_packages=(python3-matplotlib)
[ "${1:-}" = plot ] && packages+=("${plot_packages[@]}")
# Only when asked for: `scripts/install-deps.sh fuzz` adds what the fuzz
# preset needs (clang with libFuzzer and its sanitizer run times, and the
# symbolizer that turns their reports into file and line).
if [ "${1:-}" = fuzz ]; then
  packages+=(clang-16 libclang-rt-16-dev llvm-16)
fi
# `scripts/install-deps.sh arm64` adds the amd64 side of the arm64 cross
# build: Debian's cross compiler and the user-mode emulator that runs the
# tests (the arm64 libraries come from scripts/arm64-sysroot, not from here).
if [ "${1:-}" = arm64 ]; then
  packages+=(g++-aarch64-linux-gnu qemu-user)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: run as root or install sudo: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
echo "install-deps: installing ${missing[*]}" >&2
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
