#!/usr/bin/env bash
# Runs the Linux end-to-end suite in a throwaway virtual machine with
# Debian's own kernel: builds the program and the suite, packs them with the
# release archive into an initramfs, boots it once and reads the results from
# the serial console; then the window's suite (scripts/window-test.sh). Ends
# with one line for both: "N passed, M failed".
# Usage: vm-test.sh [build-dir]   (default build/release)
# KF_VM_FILTER, when set, is a GoogleTest filter: only those cases run, in
# both suites. KF_VM_ROUNDS, when set, is how many rounds each case that
# plays a race runs; KF_VM_PROGRAM, when set, a build of the program that
# runs in place of the one just built: with both, a fault is counted before
# and after its mend.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build/release}")"
source "$root/scripts/vm-env.sh"
source "$root/scripts/test-results.sh"

fail() { echo "$*" >&2; echo "0 passed, 1 failed"; exit 1; }

fetch_vm_kernel || fail "no kernel for the virtual machine"
build_vm_programs "$build" || fail "the programs for the virtual machine did not build"

stage="$build/stage-tests"
rm -rf "$stage" && mkdir -p "$stage/opt/release"
stage_program "$build" "$stage"
if [[ -n "${KF_VM_PROGRAM:-}" ]]; then
  cp "$KF_VM_PROGRAM" "$stage/bin/keyforker"
  copy_shared_libraries "$stage" "$KF_VM_PROGRAM"
fi
cp "$build/tests/vm/vm_tests" "$stage/bin/"
# A game that reads the pads through SDL, with every library it needs.
if [[ -x "$build/tests/vm/sdl_pad_client" ]]; then
  cp "$build/tests/vm/sdl_pad_client" "$stage/bin/"
  copy_shared_libraries "$stage" "$build/tests/vm/sdl_pad_client"
fi

# The release archive and the Debian package, as players get them.
archive=""
package=""
if (cd "$build" && cpack -G "TGZ;DEB" >"$build/cpack.log" 2>&1); then
  archive="$(ls -t "$build"/keyforker-*-linux*.tar.gz 2>/dev/null | head -1)"
  package="$(ls -t "$build"/keyforker_*.deb 2>/dev/null | head -1)"
fi
[[ -n "$archive" && -n "$package" ]] || { tail -20 "$build/cpack.log"; fail "cpack made no Linux release archive or package"; }
cp "$archive" "$package" "$stage/opt/release/"

cat >"$stage/suite.sh" <<SUITE
mkdir -p /tmp/release
KF_RELEASE_ARCHIVE=/opt/release/$(basename "$archive") KF_DEBIAN_PACKAGE=/opt/release/$(basename "$package") \
  ${KF_VM_ROUNDS:+KF_VM_ROUNDS=$KF_VM_ROUNDS} \
  /bin/vm_tests --gtest_color=no ${KF_VM_FILTER:+"--gtest_filter=$KF_VM_FILTER"} \
  --gtest_output=xml:/tmp/vm_tests.xml 2>&1
status=\$?
echo "kf-vm: report begins"
cat /tmp/vm_tests.xml
echo "kf-vm: report ends"
exit \$status
SUITE

make_vm_initramfs "$stage" "$build/tests.initrd.gz" || fail "could not pack the initramfs"
log="$build/tests.serial.log"
echo "booting the test machine (log: $log)"
boot_vm "$build/tests.initrd.gz" "$log" "${KF_VM_TIMEOUT:-300}"
status=$?
[[ $status -eq 124 ]] && echo "the test machine did not power off in time" >&2
sed '/^kf-vm: report begins$/,/^kf-vm: report ends$/d' "$log" |
  grep -E '^\[ *(RUN|OK|FAILED|PASSED|SKIPPED|==========) *\]|Failure|Expected|Which is|actual|^ +|kf-vm:'

# The window, on a virtual display in a second machine that runs on this
# machine's own files, where the desktop's libraries are.
echo "the window's suite (in a virtual machine on this machine's files)"
if "$root/scripts/window-test.sh" "$build"; then window_outcome=Passed; else window_outcome=Failed; fi
{ vm_suite_outcome "$log" vm_tests "$build/test-results"; echo "window_vm_tests $window_outcome"; } |
  count_test_reports "$build/test-results"
