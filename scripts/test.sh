#!/usr/bin/env bash
# Installs what is missing, builds every tree and runs every test: native
# unit tests under AddressSanitizer and UndefinedBehaviorSanitizer, the
# fuzzers, the same unit tests plus the end-to-end tests cross-built and run
# under Wine (in a virtual machine where this machine's kernel cannot run
# 32-bit programs), the Linux program's pads read through XInput under Wine,
# and the Linux program end to end in a virtual machine.
# Each tree is configured by its preset in CMakePresets.json. Each suite
# ends with a line "N passed, M failed"; this script adds them up and ends
# with the same line for all.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
jobs="$(nproc)"
fuzz_seconds="${KF_FUZZ_SECONDS:-30}"
started=$SECONDS

source "$root/scripts/test-results.sh"
source "$root/scripts/vm-env.sh"
mkdir -p "$build"

# The native tree's build needs few packages. The many that the rest needs
# (Wine, the cross compiler, the virtual machine's, lintian for the native
# tests) and the virtual machine's kernel are fetched and installed while it
# builds.
"$root/scripts/install-deps.sh" unit || exit 1
install_log="$build/install.log"
{ "$root/scripts/install-deps.sh" test && fetch_vm_kernel; } >"$install_log" 2>&1 &
install_pid=$!

passed=0
failed=0
problems=()

# Adds the closing line "N passed, M failed" of a suite's log; a log
# without one counts as one failure.
count_suite() {  # count_suite <log> <name>
  local log="$1" name="$2" line p f
  line="$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$log" | tail -1)"
  if [[ -z "$line" ]]; then
    failed=$((failed + 1)); problems+=("$name: no result"); return
  fi
  read -r p _ f _ <<<"$line"
  passed=$((passed + p)); failed=$((failed + f))
  [[ "$f" -eq 0 ]] || problems+=("$name: $f failed")
}

step() { echo; echo "=== $* (at $(( (SECONDS - started) / 60 )) min $(( (SECONDS - started) % 60 )) s)"; }

build_tree() {  # build_tree <preset> <dir>
  cmake -S "$root" --preset "$1" -B "$2" >"$2.configure.log" 2>&1 &&
    cmake --build "$2" -j "$jobs" >"$2.build.log" 2>&1 ||
    { tail -n 30 "$2.configure.log" "$2.build.log" 2>/dev/null; return 1; }
}

step "native build with sanitizers"
native_built=""
build_tree native-suite "$build/native" && native_built=1

step "the rest of the packages and the virtual machine's kernel"
if ! wait "$install_pid"; then
  cat "$install_log"
  echo "could not install what the tests need"
  exit 1
fi
cat "$install_log"

if [[ -n "$native_built" ]]; then
  step "native unit tests"
  rm -rf "$build/native/test-results"
  (cd "$build/native" && ctest -j "$jobs" --output-on-failure) 2>&1 | tee "$build/native.test.log"
  ctest_outcomes "$build/native.test.log" | count_test_reports "$build/native/test-results" |
    tee "$build/native.count.log"
  count_suite "$build/native.count.log" "native unit tests"
else
  failed=$((failed + 1)); problems+=("native build failed")
fi

# The Linux program, the benchmarks, and the suite and figures of the
# virtual machine share one Release tree.
step "release build and benchmarks"
if build_tree release "$build/release"; then
  "$build/release/bench/routing_bench" --benchmark_min_time=0.05 2>/dev/null | grep -E '^(BM_|-)' || true
  "$build/release/bench/linux_routing_bench" --benchmark_min_time=0.05 2>/dev/null | grep -E '^BM_' || true
else
  failed=$((failed + 1)); problems+=("release build failed")
fi

step "cross build for 32-bit Windows"
source "$root/scripts/wine-env.sh" "$build/win32"
wine_log="$build/win32.test.log"
xinput_log="$build/xinput.test.log"
if build_tree win32-suite "$build/win32"; then
  # The pads: the Linux program makes them, a Windows program reads them
  # under Wine. Both need the virtual machine's uinput.
  if can_run_32bit_programs; then
    step "unit and end-to-end tests under Wine"
    "$root/scripts/wine-tests.sh" "$build/win32" 2>&1 | tee "$wine_log"
    step "the players' pads under Wine through XInput, in a virtual machine"
    "$root/scripts/xinput-test.sh" "$build/win32" "$build/release" 2>&1 | tee "$xinput_log"
  else
    step "unit and end-to-end tests under Wine, then the players' pads through XInput, in a virtual machine"
    echo "this machine's kernel cannot run 32-bit programs (Exec format error): they run in a"
    echo "virtual machine with Debian's kernel, on this machine's files"
    # Its /tmp is in its memory, where Wine starts a program in half the time
    # it takes on the shared files.
    KF_WINEPREFIX=/tmp/keyforker-wineprefix "$root/scripts/in-vm.sh" "${KF_WINE_VM_TIMEOUT:-2400}" \
      "$root/scripts/windows-suites.sh" "$build/win32" "$build/release" "$wine_log" "$xinput_log"
  fi
  count_suite "$wine_log" "tests under Wine"
  count_suite "$xinput_log" "pads under Wine"
else
  failed=$((failed + 1)); problems+=("cross build failed")
fi

step "Linux end-to-end tests in a virtual machine, the fuzzers (${fuzz_seconds} s each) beside them"
# The test machine takes one processor, and the fuzzers, built and run one
# at a time, the other: beside it they add no time of their own.
fuzz_log="$build/fuzz.run.log"
(
  jobs=1
  if build_tree fuzz "$build/fuzz"; then
    KF_FUZZ_AT_ONCE=1 "$root/scripts/run_fuzzers.sh" "$build/fuzz" "$fuzz_seconds"
  else
    echo "the fuzzers did not build"
  fi
) >"$fuzz_log" 2>&1 &
fuzz_pid=$!
# One boot runs the whole suite; its cases count one by one, and a boot
# that fails or hangs counts as one failure.
vm_log="$build/vm.test.log"
"$root/scripts/vm-test.sh" "$build/release" 2>&1 | tee "$vm_log"
count_suite "$vm_log" "virtual machine"
wait "$fuzz_pid"
step "the fuzzers' results"
cat "$fuzz_log"
count_suite "$fuzz_log" "fuzzers"

step "done"
for p in "${problems[@]}"; do echo "problem: $p"; done
echo "$passed passed, $failed failed"
[[ "$failed" -eq 0 ]]
