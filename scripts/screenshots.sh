#!/usr/bin/env bash
# Remakes the pictures of the program's window in docs/: the real program,
# started under Wine on a virtual display of its own beside the sample
# settings (which ask player 2 for a keyboard), walked through its four
# phases by pressing RETURN, and captured in each.
# Usage: scripts/screenshots.sh [build-dir]   (default: build/win32)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/win32}"
docs="$root/docs"

"$root/scripts/install-deps.sh" pictures
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target keyforker >/dev/null

source "$root/scripts/wine-env.sh" "$build"
# A prefix of its own: without a window manager Wine draws the title bar
# itself only when told to, and the pictures should show one.
export WINEPREFIX="$build/wineprefix-screenshots"
# Always a fresh virtual display, so that the pictures do not depend on the
# desktop they were made on.
unset DISPLAY
work="$(mktemp -d)"
cleanup() {
  wineserver -k 2>/dev/null || true
  stop_virtual_display
  rm -rf "$work"
}
trap cleanup EXIT
start_virtual_display >/dev/null
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  prepare_wine_prefix
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
  # The caption buttons are drawn with Marlett and the caption in Tahoma;
  # Wine brings both but does not always find them where it installed them.
  for font in marlett.ttf tahoma.ttf tahomabd.ttf; do
    if [[ -f "/usr/share/wine/fonts/$font" ]]; then
      cp "/usr/share/wine/fonts/$font" "$WINEPREFIX/drive_c/windows/Fonts/"
    fi
  done
  wineserver -w
fi

cp "$build/windows/keyforker.exe" "$work/keyforker.exe"
cp "$root/dist/keyforker.ini" "$work/keyforker.ini"

window=""
program=""

wait_for_window() {
  local i
  for i in $(seq 1 1000); do
    window="$(xdotool search --onlyvisible --name '^Keyforker 11$' 2>/dev/null | head -1 || true)"
    [[ -n "$window" ]] && return 0
    sleep 0.01
  done
  echo "the window of the program did not appear" >&2
  return 1
}

capture() {  # capture <name>: the whole window, title bar included
  xwd -silent -id "$window" >"$work/$1.xwd"
}

differ() {  # differ <a> <b>: whether two captures show different pictures
  local pixels
  pixels="$(compare -metric AE "xwd:$work/$1.xwd" "xwd:$work/$2.xwd" null: 2>&1 || true)"
  [[ "$pixels" != 0 ]]
}

stop_program() {
  if [[ -n "$window" ]]; then
    xdotool windowfocus --sync "$window" key alt+F4 2>/dev/null || true
  fi
  wineserver -w 2>/dev/null &
  local waiter=$!
  local i
  for i in $(seq 1 50); do
    kill -0 "$waiter" 2>/dev/null || break
    sleep 0.1
  done
  kill "$waiter" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  window=""
}

press_return() {
  xdotool windowfocus --sync "$window"
  xdotool key Return
  sleep 0.7
}

# "init" stands for only 250 ms after the window is shown; a capture that
# comes too late shows the prompt for player 1 and is taken again.
for attempt in 1 2 3 4 5; do
  (cd "$work" && exec wine keyforker.exe) >/dev/null 2>&1 &
  program=$!
  wait_for_window
  sleep 0.03
  capture init
  sleep 1
  capture player1
  if differ init player1; then break; fi
  stop_program
  if [[ "$attempt" == 5 ]]; then
    echo "could not capture the window while it showed \"init\"" >&2
    exit 1
  fi
done

press_return
capture player2
press_return
capture playing
stop_program

differ player1 player2 || { echo "RETURN did not bring the prompt for player 2" >&2; exit 1; }
differ player2 playing || { echo "RETURN did not bring the closing line" >&2; exit 1; }

for name in init player1 player2 playing; do
  # Without metadata, so that the same picture gives the same file.
  convert "xwd:$work/$name.xwd" -strip -define png:exclude-chunks=date,time "$docs/window-$name.png"
  echo "docs/window-$name.png"
done
