#!/usr/bin/env bash
# Runs the window's suite: the Linux program on a virtual X display (Xvfb)
# with a desktop session's bus and its accessibility bus, through which the
# suite reads the window's texts. It needs /dev/uinput, so it runs in a
# throwaway virtual machine on this machine's own files (scripts/in-vm.sh),
# with the programs of a built release tree. Writes the report to
# <build-dir>/test-results/window_vm_tests.xml and ends with one line:
# "N passed, M failed".
# Usage: window-test.sh [build-dir]   (default build/release)
# KF_VM_FILTER, a GoogleTest filter, runs some cases alone.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/test-results.sh"

if [[ "${1:-}" == --inside ]]; then
  build="$2"
  display=:5
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 1 300); do
    [[ -S /tmp/.X11-unix/X${display#:} ]] && break
    sleep 0.1
  done
  mkdir -p "$build/test-results"
  # The accessibility bus makes its socket in the session's runtime folder,
  # which must be the machine's own: the shared files take no socket.
  export XDG_RUNTIME_DIR=/tmp/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  # The session's buses start with the suite and end with it; their
  # daemons' chatter is of no interest.
  DISPLAY="$display" KF_PROGRAM="$build/linux/keyforker" dbus-run-session -- \
    "$build/tests/vm/window_vm_tests" --gtest_color=no --gtest_filter="${KF_VM_FILTER:-*}" \
    --gtest_output="xml:$build/test-results/window_vm_tests.xml" 2> >(grep -v '^dbus-daemon\[' >&2)
  status=$?
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  exit "$status"
fi

build="$(realpath -m "${1:-$root/build/release}")"
[[ -x "$build/tests/vm/window_vm_tests" && -x "$build/linux/keyforker" ]] ||
  { echo "build the release tree first (no $build/tests/vm/window_vm_tests)" >&2; echo "0 passed, 1 failed"; exit 1; }
rm -f "$build/test-results/window_vm_tests.xml"
if "$root/scripts/in-vm.sh" "${KF_WINDOW_VM_TIMEOUT:-600}" "$root/scripts/window-test.sh" --inside "$build"; then
  outcome=Passed
else
  outcome=Failed
fi
echo "window_vm_tests $outcome" | count_test_reports "$build/test-results"
