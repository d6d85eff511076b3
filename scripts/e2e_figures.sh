#!/usr/bin/env bash
# Builds the Windows program and its end-to-end figure driver, and prints
# the figures under Wine on a virtual display (Xvfb): key latency beside a
# bare raw-input injector, a soak of 10,000 key events through a full key
# table with the program's handle count and memory, start-up time beside a
# bare program that only shows a window (and their ratio), and the program
# file's size. Figures only: nothing here passes or fails on a time.
# Usage: e2e_figures.sh [build-dir]   (default: build/win32, as test.sh)
# Environment: KF_FIGURES_DISPLAY=:N to run on an Xvfb display already started.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/win32}"

"$root/scripts/install-deps.sh" test
mkdir -p "$build"
# The tree test.sh builds, as it configured it; a missing one as that.
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" --preset win32-suite -B "$build" >"$build.figures-configure.log" 2>&1 ||
    { tail -n 30 "$build.figures-configure.log"; exit 1; }
fi
cmake --build "$build" -j 2 --target e2e_figures >"$build.figures-build.log" 2>&1 ||
  { tail -n 30 "$build.figures-build.log"; exit 1; }

source "$root/scripts/wine-env.sh" "$build"
if ! can_run_32bit_programs; then
  echo "this machine's kernel cannot run 32-bit programs: the figures are taken in a virtual"
  echo "machine, under emulation: compare them with each other, not with a real machine's"
  exec "$root/scripts/in-vm.sh" 1800 "$root/scripts/e2e_figures.sh" "$build"
fi
# The driver types on the display's one keyboard: a virtual display of its
# own, never the user's desktop, unless KF_FIGURES_DISPLAY names an Xvfb
# display to use.
if [[ -n "${KF_FIGURES_DISPLAY:-}" ]]; then export DISPLAY="$KF_FIGURES_DISPLAY"; else unset DISPLAY; fi
trap 'wineserver -k 2>/dev/null || true; stop_virtual_display' EXIT
start_virtual_display
prepare_wine_prefix
wine "$build/tests/e2e/e2e_figures.exe"
