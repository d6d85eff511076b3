#!/usr/bin/env bash
# Prints the Linux program's figures, measured in one boot of the test
# machine: typed-to-emitted latency and system calls per key event beside a
# bare evdev-to-uinput echo, processor time over 10 idle seconds, and a soak
# of 10,000 key events with resident memory at its start and end, with
# pads the latency of a typed key to a pad button and the idle processor
# time, and with eight players, each with a keyboard and a pad, the latency
# beside the echo, the idle time and a soak of 80,000 key events typed on the
# eight keyboards at once. Figures, not tests: nothing fails on a number.
# Usage: linux_figures.sh [build-dir]   (default build/release)
# KF_VM_PROGRAM, when set, is a build of the program measured in place of
# the one just built (an earlier one, to compare).
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
source "$root/scripts/vm-env.sh"

fetch_vm_kernel || exit 1
build_vm_programs "$build" || exit 1

stage="$build/stage-figures"
rm -rf "$stage" && mkdir -p "$stage"
stage_program "$build" "$stage"
if [[ -n "${KF_VM_PROGRAM:-}" ]]; then
  cp "$KF_VM_PROGRAM" "$stage/bin/keyforker"
  copy_shared_libraries "$stage" "$KF_VM_PROGRAM"
fi
cp "$build/tests/vm/linux_figures" "$build/tests/vm/evdev_echo" "$stage/bin/"
echo '/bin/linux_figures /bin/keyforker /bin/evdev_echo 2>&1' >"$stage/suite.sh"

make_vm_initramfs "$stage" "$build/figures.initrd.gz" || exit 1
log="$build/figures.serial.log"
echo "booting the test machine (log: $log)"
boot_vm "$build/figures.initrd.gz" "$log" "${KF_VM_TIMEOUT:-600}"
status=$?
# The console's first line may begin with the firmware's terminal codes.
sed -nE 's/^.*((latency|system calls|idle|soak)[ :].*)$/\1/p' "$log"
[[ $status -eq 0 ]] && grep -q '^soak: resident' "$log" && grep -q '^soak with eight keyboards: resident' "$log"
