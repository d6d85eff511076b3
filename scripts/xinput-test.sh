#!/usr/bin/env bash
# Runs the test of the players' pads as a Windows game sees them: the Linux
# program makes the pads, and a reader cross-built for Windows reads them
# through XInput under 32-bit Wine (through Wine's SDL backend), all in a
# throwaway virtual machine, which also gives the uinput and evdev devices.
# Builds the reader in the cross-built tree (preset win32-suite) and the
# program and the test in the Release tree (preset release). Ends with one
# line: "N passed, M failed".
# Usage: xinput-test.sh [win32-build-dir] [release-build-dir]
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/test-results.sh"

# Inside the virtual machine: Wine and its display, then the test.
if [[ "${1:-}" == --in-vm ]]; then
  win32="$2" release="$3"
  source "$root/scripts/wine-env.sh" "$win32"
  # No udev in the virtual machine: Wine's SDL, in the driver process that
  # Wine's services start, watches /dev/input itself and so sees pads made
  # after it started.
  export SDL_JOYSTICK_DISABLE_UDEV=1
  trap 'stop_wine_services; stop_virtual_display' EXIT
  start_virtual_display && prepare_wine_prefix && start_wine_services || {
    echo "0 passed, 1 failed"; exit 1; }
  results="$(mktemp -d /tmp/xinput-results.XXXXXX)"
  KF_PROGRAM="$release/linux/keyforker" KF_XINPUT_READER="$win32/tests/xinput/xinput_reader.exe" \
    KF_XINPUT_PADS_PRESENT="$win32/tests/xinput/xinput_pads_present.exe" \
    "$release/tests/vm/xinput_vm_tests" --gtest_color=no --gtest_output="xml:$results/xinput_vm_tests.xml"
  status=$?
  echo "xinput_vm_tests $([[ $status -eq 0 ]] && echo Passed || echo Failed)" | count_test_reports "$results"
  exit
fi

win32="$(realpath -m "${1:-$root/build/win32}")"
release="$(realpath -m "${2:-$root/build/release}")"
fail() { echo "$*" >&2; echo "0 passed, 1 failed"; exit 1; }

build_targets() {  # build_targets <preset> <dir> <targets...>
  local preset="$1" dir="$2"
  shift 2
  { [[ -f "$dir/CMakeCache.txt" ]] || cmake -S "$root" --preset "$preset" -B "$dir" >"$dir.configure.log" 2>&1; } &&
    cmake --build "$dir" -j 2 --target "$@" >"$dir.xinput-build.log" 2>&1 ||
    { tail -n 30 "$dir.configure.log" "$dir.xinput-build.log" 2>/dev/null; return 1; }
}
mkdir -p "$(dirname "$win32")" "$(dirname "$release")"
build_targets win32-suite "$win32" xinput_reader xinput_pads_present || fail "the XInput reader did not build"
build_targets release "$release" keyforker xinput_vm_tests || fail "the program or the test did not build"

# Wine's prefix in the virtual machine's memory, where Wine starts a program
# in half the time it takes on the shared files.
KF_WINEPREFIX=/tmp/keyforker-wineprefix \
  "$root/scripts/in-vm.sh" "${KF_XINPUT_VM_TIMEOUT:-600}" "$root/scripts/xinput-test.sh" --in-vm "$win32" "$release"
