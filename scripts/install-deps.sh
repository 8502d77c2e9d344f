#!/usr/bin/env bash
# Installs the Debian packages that a task needs, and nothing when they are
# all present already (no apt-get update then, so a second run costs a
# fraction of a second). It names what it installs and lets apt show its
# progress.
#
#   install-deps.sh          building, testing and benchmarking (the default)
#   install-deps.sh plot     the default, and matplotlib for scripts/bench --plot
#   install-deps.sh fuzz     the default, and clang-16 with libFuzzer
#   install-deps.sh package  only the build dependencies of debian/control
#   install-deps.sh lint     lintian (scripts/package --lint)
#   install-deps.sh clean-root  debootstrap, Xvfb and what takes the screenshot
set -euo pipefail
cd "$(dirname "$0")/.."

task=${1:-default}
packages=()
case $task in
  default | plot | fuzz | arm64)
    packages=(
      g++ cmake ninja-build pkg-config
      qt6-base-dev qt6-qpa-plugins fonts-liberation
      libgtest-dev libgmock-dev libbenchmark-dev
      libgmp-dev libmpfr-dev libboost-dev libprimesieve-dev libflint-dev
      doxygen file desktop-file-utils
      dpkg-dev debhelper lintian devscripts
      libopenmpi-dev openmpi-bin
    )
    # Only the charts of scripts/bench --plot need matplotlib.
    [ "$task" = plot ] && packages+=(python3-matplotlib)
    # The fuzz preset: clang with libFuzzer and its sanitizer run times, and
    # the symbolizer that turns their reports into file and line.
    [ "$task" = fuzz ] && packages+=(clang-16 libclang-rt-16-dev llvm-16)
    # The amd64 side of the arm64 cross build: Debian's cross compiler and
    # the user-mode emulator that runs the tests (the arm64 libraries come
    # from scripts/arm64-sysroot, not from here).
    [ "$task" = arm64 ] && packages+=(g++-aarch64-linux-gnu qemu-user)
    ;;
  package)
    # What dpkg-buildpackage itself needs; the rest comes from debian/control.
    packages=(build-essential dpkg-dev)
    ;;
  lint) packages=(lintian) ;;
  clean-root) packages=(debootstrap xvfb x11-apps x11-utils imagemagick) ;;
  *) echo "install-deps: unknown task \"$task\"" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
build_deps=0
if [ "$task" = package ] && { [ ${#missing[@]} -gt 0 ] || ! dpkg-checkbuilddeps >/dev/null 2>&1; }; then
  build_deps=1
fi
[ ${#missing[@]} -eq 0 ] && [ "$build_deps" = 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: run as root or install sudo: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
apt_get=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
echo "install-deps: updating apt's package lists" >&2
"${apt_get[@]}" update
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]} (and what they depend on)" >&2
  "${apt_get[@]}" install -y --no-install-recommends "${missing[@]}"
fi
if [ "$build_deps" = 1 ]; then
  echo "install-deps: installing the build dependencies of debian/control:" \
       "$(dpkg-checkbuilddeps 2>&1 | sed -n 's/.*Unmet build dependencies: //p')" >&2
  "${apt_get[@]}" build-dep -y --no-install-recommends "$PWD/"
fi
