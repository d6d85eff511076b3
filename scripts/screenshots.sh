#!/usr/bin/env bash
# Remakes the pictures of the program's window in docs/: the real program,
# started under Wine on a virtual display of its own beside the sample
# settings (which ask player 2 for a keyboard), walked through its four
# phases by pressing RETURN, and captured in each. Then the settings editor
# beside it: on the sample, while adding an entry by pressing keys, on a
# file for four players with player 3's table shown, and on a file with
# mistakes. Last, the Linux program's window asking player 1, on a virtual
# display with a window manager for its title bar, in a virtual machine
# (for /dev/uinput) on this machine's files.
# Usage: scripts/screenshots.sh [build-dir]   (default: build/win32)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
docs="$root/docs"

# The Linux window's picture, where /dev/uinput is: the program of the
# build tree <linux-build> on the sample settings.
if [[ "${1:-}" == --linux-window ]]; then
  program="$2/linux/keyforker"
  work="$(mktemp -d)"
  display=:6
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
  export DISPLAY="$display"
  for _ in $(seq 1 300); do [[ -S /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done
  openbox >/dev/null 2>&1 &
  sleep 1
  # The icon from the source tree's theme, as an installed one would be.
  XDG_DATA_DIRS="$root/dist:/usr/share" "$program" "$root/dist/keyforker.ini" >/dev/null 2>&1 &
  window=""
  for _ in $(seq 1 1000); do
    window="$(xdotool search --onlyvisible --name '^Keyforker 11$' 2>/dev/null | head -1 || true)"
    [[ -n "$window" ]] && break
    sleep 0.02
  done
  [[ -n "$window" ]] || { echo "the Linux program's window did not appear" >&2; exit 1; }
  # Past "init", with the title bar the window manager drew around it.
  sleep 2
  frame="$(xwininfo -id "$window" -tree | sed -nE 's/^ *Parent window id: (0x[0-9a-f]+).*/\1/p')"
  xwd -silent -id "$frame" >"$work/linux.xwd"
  convert "xwd:$work/linux.xwd" -strip -define png:exclude-chunks=date,time "$docs/window-linux.png"
  echo "docs/window-linux.png"
  exit 0
fi

build="$(realpath -m "${1:-$root/build/win32}")"

"$root/scripts/install-deps.sh" pictures
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" --preset win32-suite -B "$build" >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target keyforker keyforker_settings >/dev/null

source "$root/scripts/wine-env.sh" "$build"
if ! can_run_32bit_programs; then
  echo "this machine's kernel cannot run 32-bit programs: the pictures are taken in a virtual machine"
  exec "$root/scripts/in-vm.sh" 1800 "$root/scripts/screenshots.sh" "$build"
fi
# A prefix of its own: without a window manager Wine draws the title bar
# itself only when told to, and the pictures should show one. Like the
# virtual display, it is made anew each time, so that the pictures do not
# depend on the desktop they were made on.
export WINEPREFIX="$build/wineprefix-screenshots"
rm -rf "$WINEPREFIX"
unset DISPLAY
work="$(mktemp -d)"
cleanup() {
  wineserver -k 2>/dev/null || true
  stop_virtual_display
  rm -rf "$work"
}
trap cleanup EXIT
start_virtual_display >/dev/null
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

# The folder a player might use; the editor shows its path.
folder="$WINEPREFIX/drive_c/Games/Keyforker"
rm -rf "$folder" && mkdir -p "$folder"
cp "$build/windows/keyforker.exe" "$folder/keyforker.exe"
cp "$build/windows/keyforker-settings.exe" "$folder/keyforker-settings.exe"
cp "$root/dist/keyforker.ini" "$folder/keyforker.ini"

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

# Captures once the window has stopped changing: a slow machine paints a
# window full of text over a few seconds.
capture_settled() {  # capture_settled <name>
  local i
  capture "$1"
  for i in $(seq 1 20); do
    sleep 0.5
    mv "$work/$1.xwd" "$work/$1.before.xwd"
    capture "$1"
    differ "$1" "$1.before" || return 0
  done
  echo "the window did not stop changing" >&2
  return 1
}

# Whether a capture shows more than one colour in the middle: a
# window that has not painted yet shows none.
painted() {  # painted <name>
  [[ "$(convert "xwd:$work/$1.xwd" -gravity center -crop 60%x50%+0+0 +repage -format %k info: 2>/dev/null)" -gt 1 ]]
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
# comes too late shows the prompt for player 1, one that comes too early an
# unpainted window, and is taken again. An emulated machine may never paint
# "init" in time: the window's pictures are then left as they are.
window_pictures=yes
for attempt in 1 2 3 4 5; do
  (cd "$folder" && exec wine keyforker.exe) >/dev/null 2>&1 &
  program=$!
  wait_for_window
  sleep 0.03
  capture init
  sleep 1
  capture_settled player1
  if painted init && differ init player1; then break; fi
  stop_program
  if [[ "$attempt" == 5 ]]; then
    echo "could not capture the window while it showed \"init\": docs/window-*.png left as they are" >&2
    window_pictures=no
  fi
done

if [[ "$window_pictures" == yes ]]; then
  press_return
  capture_settled player2
  press_return
  capture_settled playing
  stop_program

  differ player1 player2 || { echo "RETURN did not bring the prompt for player 2" >&2; exit 1; }
  differ player2 playing || { echo "RETURN did not bring the closing line" >&2; exit 1; }

  for name in init player1 player2 playing; do
    # Without metadata, so that the same picture gives the same file.
    convert "xwd:$work/$name.xwd" -strip -define png:exclude-chunks=date,time "$docs/window-$name.png"
    echo "docs/window-$name.png"
  done
fi

# The settings editor. Its window's title names the file it shows.
editor_window() {  # editor_window <file name>: waits for the editor's window
  local i
  for i in $(seq 1 1000); do
    window="$(xdotool search --onlyvisible --name "^\*?$1 - Keyforker settings\$" 2>/dev/null | head -1 || true)"
    [[ -n "$window" ]] && return 0
    sleep 0.01
  done
  echo "the window of the settings editor did not appear" >&2
  return 1
}

settle() {  # lets the editor take a key
  sleep 0.7
}


(cd "$folder" && exec wine keyforker-settings.exe) >/dev/null 2>&1 &
program=$!
editor_window keyforker.ini
capture_settled editor-sample
# Add, by its access key; then the key the player types and the key to send.
xdotool windowfocus --sync "$window" key alt+a
capture_settled editor-add
xdotool key q
settle
xdotool key p
capture_settled editor-added
# Leave without saving: the question, then "No".
xdotool key alt+F4
sleep 0.7
xdotool key n
stop_program

differ editor-sample editor-add || { echo "Add did not ask for a key" >&2; exit 1; }
differ editor-add editor-added || { echo "typing did not add an entry" >&2; exit 1; }

# Four players, each on a keyboard of their own with W, A, S, D, Space and
# F; player 3's table chosen by its access key.
{
  printf '%s\r\n' '[settings]' 'players=4' '' '[player1]'
  printf '%s\r\n' '87=104' '65=100' '83=98' '68=102' '32=96' '70=101' '' '[player2]'
  printf '%s\r\n' '87=73' '65=74' '83=75' '68=76' '32=85' '70=79' '' '[player3]'
  printf '%s\r\n' '87=84' '65=67' '83=71' '68=72' '32=82' '70=89' '' '[player4]'
  printf '%s\r\n' '87=49' '65=50' '83=51' '68=52' '32=53' '70=54'
} >"$folder/four-players.ini"
(cd "$folder" && exec wine keyforker-settings.exe four-players.ini) >/dev/null 2>&1 &
program=$!
editor_window four-players.ini
capture_settled editor-players-1
xdotool windowfocus --sync "$window" key alt+3
capture_settled editor-players
stop_program
differ editor-players-1 editor-players || { echo "Alt+3 did not show player 3's table" >&2; exit 1; }

# A file with the mistakes the review finds, named on the command line.
printf '%s\r\n' '[settings]' 'askplayer2=1 ; ask player 2' '' '[player1]' '; W -> Keypad 8' '0x57=0x68' \
  '; a comment after a value' '0x41=0x64 ; left' '; W again: never counts' '0x57=0x26' '; Left Shift never arrives' \
  '160=0x62' '' '[player2]' '87=73' '65=0x68' '' '[player3]' '87=84' >"$folder/mistakes.ini"
(cd "$folder" && exec wine keyforker-settings.exe mistakes.ini) >/dev/null 2>&1 &
program=$!
editor_window mistakes.ini
capture_settled editor-findings
stop_program

for name in editor-sample editor-add editor-added editor-players editor-findings; do
  convert "xwd:$work/$name.xwd" -strip -define png:exclude-chunks=date,time "$docs/$name.png"
  echo "docs/$name.png"
done

# The Linux window, from the tree of the Linux program alone.
linux_build="$root/build/linux"
cmake -S "$root" --preset program -B "$linux_build" >/dev/null
cmake --build "$linux_build" -j "$(nproc)" --target keyforker >/dev/null
if [[ -e /dev/uinput ]]; then
  "$root/scripts/screenshots.sh" --linux-window "$linux_build"
else
  "$root/scripts/in-vm.sh" 600 "$root/scripts/screenshots.sh" --linux-window "$linux_build"
fi
