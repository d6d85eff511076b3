#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it with the sample
# settings beside it: the native Linux program where this machine has a
# keyboard that this user may read and a /dev/uinput to write to, otherwise
# the Windows program under Wine (which sees every keyboard as one), saying
# why. Without a display Wine runs on a virtual one and says so.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Bits of KEY_ENTER and of every letter in the lowest word of a device's key
# capabilities in sysfs: the test the program makes for a keyboard.
keyboard_bits=0
for bit in 28 {16..25} {30..38} {44..50}; do keyboard_bits=$((keyboard_bits | (1 << bit))); done

readable_keyboard() {
  local node caps
  for node in /dev/input/event*; do
    [[ -r "$node" ]] || continue
    caps="/sys/class/input/$(basename "$node")/device/capabilities/key"
    [[ -r "$caps" ]] || continue
    read -r -a words < "$caps"
    (( ${#words[@]} > 0 )) || continue
    if (( (16#${words[-1]} & keyboard_bits) == keyboard_bits )); then return 0; fi
  done
  return 1
}

"$root/scripts/install-deps.sh" run

why_not_native=""
if [[ ! -e /dev/uinput ]]; then
  why_not_native="this machine has no /dev/uinput (no uinput in its kernel)"
elif [[ ! -w /dev/uinput ]]; then
  why_not_native="this user may not write to /dev/uinput (see dist/60-keyforker.rules)"
elif ! readable_keyboard; then
  why_not_native="this user may read no keyboard in /dev/input (group \"input\", dist/60-keyforker.rules)"
fi

if [[ -z "$why_not_native" ]]; then
  build="$root/build/linux"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKF_TESTS=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target keyforker >/dev/null
  program="$build/linux/keyforker"
  echo "starting $program (settings: $program.ini); press Ctrl+C to end"
  exec "$program"
fi

echo "Windows program under Wine: $why_not_native"
build="$root/build/win32"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DKF_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target keyforker >/dev/null

program="$build/windows/keyforker.exe"
source "$root/scripts/wine-env.sh" "$build"
if ! can_run_32bit_programs; then
  echo "cannot start it either: this machine's kernel cannot run 32-bit programs, and Wine runs" >&2
  echo "the 32-bit Windows program as one (built: $program)" >&2
  exit 1
fi
trap stop_virtual_display EXIT
start_virtual_display
prepare_wine_prefix
echo "starting $program (settings: $(dirname "$program")/keyforker.ini); close its window to end"
if [[ -n "$virtual_display_pid" ]]; then
  echo "the window is on the virtual display $DISPLAY; press Ctrl+C to end"
fi
wine "$program"
