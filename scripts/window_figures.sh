#!/usr/bin/env bash
# Prints the start-up cost of the Linux program's window on a virtual X
# display: the time from the start to the window on the screen and the
# resident memory then, beside a bare Xlib window of the same size. The
# program runs here without /dev/uinput: its window opens first, and it
# then shows why it cannot go on, which costs nothing more to draw.
# Figures, not tests: nothing fails on a number.
# Usage: window_figures.sh [build-dir] [runs]   (default build/release, 20)
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build/release}")"
runs="${2:-20}"
cmake --build "$build" -j 2 --target keyforker window_start bare_x11_window >/dev/null || exit 1

display=:7
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
for _ in $(seq 1 300); do [[ -S /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done
export DISPLAY="$display"
# Without a session's accessibility bus GTK says so once per start.
export NO_AT_BRIDGE=1
"$build/bench/window_start" "$runs" "$build/bench/bare_x11_window"
"$build/bench/window_start" "$runs" "$build/linux/keyforker" /dev/null 2>/dev/null
