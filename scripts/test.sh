#!/usr/bin/env bash
# Installs what is missing, builds every tree and runs every test: native
# unit tests under AddressSanitizer and UndefinedBehaviorSanitizer, the
# fuzzers, and the same unit tests plus the end-to-end tests cross-built and
# run under Wine (where this machine can run 32-bit programs), and the Linux
# program end to end in a virtual machine. Ends with one line:
# "N passed, M failed" (", K skipped" when tests could not run here).
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
jobs="$(nproc)"
fuzz_seconds="${KF_FUZZ_SECONDS:-30}"

"$root/scripts/install-deps.sh" test || exit 1

passed=0
failed=0
skipped=0
problems=()

# Adds the counts of a ctest run, read from its summary line.
count_ctest() {
  local log="$1" name="$2" line total bad
  line="$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)"
  if [[ -z "$line" ]]; then
    failed=$((failed + 1)); problems+=("$name: no test ran"); return
  fi
  total="$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")"
  bad="$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")"
  passed=$((passed + total - bad)); failed=$((failed + bad))
  [[ "$bad" -eq 0 ]] || problems+=("$name: $bad failed")
}

step() { echo; echo "=== $*"; }

build_tree() {  # build_tree <dir> <cmake args...>
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" "$@" >"$dir.configure.log" 2>&1 &&
    cmake --build "$dir" -j "$jobs" >"$dir.build.log" 2>&1
}

mkdir -p "$build"

step "native build with sanitizers"
if build_tree "$build/native" -DCMAKE_BUILD_TYPE=Debug -DKF_SANITIZE=ON -DKF_TESTS=ON; then
  step "native unit tests"
  (cd "$build/native" && ctest -j "$jobs" --output-on-failure) 2>&1 | tee "$build/native.test.log"
  count_ctest "$build/native.test.log" "native unit tests"
else
  tail -30 "$build/native.build.log" "$build/native.configure.log" 2>/dev/null
  failed=$((failed + 1)); problems+=("native build failed")
fi

step "benchmarks"
if build_tree "$build/bench" -DCMAKE_BUILD_TYPE=Release -DKF_TESTS=OFF -DKF_BENCHMARKS=ON; then
  "$build/bench/bench/routing_bench" --benchmark_min_time=0.05 2>/dev/null | grep -E '^(BM_|-)' || true
  if [[ -x "$build/bench/bench/linux_routing_bench" ]]; then
    "$build/bench/bench/linux_routing_bench" --benchmark_min_time=0.05 2>/dev/null | grep -E '^BM_' || true
  fi
else
  tail -30 "$build/bench.build.log"; failed=$((failed + 1)); problems+=("benchmark build failed")
fi

if [[ -f "$root/fuzz/CMakeLists.txt" ]]; then
  step "fuzzers (${fuzz_seconds} s each)"
  if CXX=clang++ build_tree "$build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKF_TESTS=OFF -DKF_FUZZERS=ON; then
    fuzz_log="$build/fuzz.run.log"
    "$root/scripts/run_fuzzers.sh" "$build/fuzz" "$fuzz_seconds" 2>&1 | tee "$fuzz_log"
    passed=$((passed + $(grep -c '^fuzz_.*, no crash$' "$fuzz_log")))
    bad=$(grep -c '^fuzz_.*: \(FAILED\|not built\)' "$fuzz_log")
    failed=$((failed + bad)); [[ "$bad" -eq 0 ]] || problems+=("fuzzers: $bad failed")
  else
    tail -30 "$build/fuzz.build.log"; failed=$((failed + 1)); problems+=("fuzz build failed")
  fi
fi

step "cross build for 32-bit Windows"
if build_tree "$build/win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DKF_TESTS=ON; then
  source "$root/scripts/wine-env.sh" "$build/win32"
  if can_run_32bit_programs; then
    trap 'stop_wine_services; stop_virtual_display' EXIT
    start_virtual_display && prepare_wine_prefix && start_wine_services
    step "unit and end-to-end tests under Wine"
    # The end-to-end tests share the one keyboard of the display: one at a time.
    (cd "$build/win32" && ctest -j 1 --output-on-failure) 2>&1 | tee "$build/win32.test.log"
    count_ctest "$build/win32.test.log" "tests under Wine"
    stop_wine_services
    stop_virtual_display
  else
    # Every test program of the tree is built; none can start here. ctest
    # itself would run each one to list its cases, so they are counted from
    # the test files: one line per program.
    programs="$(find "$build/win32" -name CTestTestfile.cmake -print0 |
      xargs -0 cat | grep -cE '^(add_test\(|include\(.*_include\.cmake)')"
    skipped=$((skipped + programs))
    step "tests under Wine: skipped"
    echo "this machine's kernel cannot run 32-bit programs (Exec format error), so Wine cannot"
    echo "start the Windows programs: $programs test programs were built but not run"
    problems+=("tests under Wine: not run, this machine cannot run 32-bit programs")
  fi
else
  tail -30 "$build/win32.build.log" "$build/win32.configure.log" 2>/dev/null
  failed=$((failed + 1)); problems+=("cross build failed")
fi

step "Linux end-to-end tests in a virtual machine"
# One boot runs the whole suite; its cases count one by one, and a boot
# that fails or hangs counts as one failure.
vm_log="$build/vm.test.log"
"$root/scripts/vm-test.sh" "$build/vm" 2>&1 | tee "$vm_log"
vm_line="$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$vm_log" | tail -1)"
if [[ -z "$vm_line" ]]; then
  failed=$((failed + 1)); problems+=("virtual machine: no result")
else
  read -r vm_pass _ vm_fail _ <<<"$vm_line"
  passed=$((passed + vm_pass)); failed=$((failed + vm_fail))
  [[ "$vm_fail" -eq 0 ]] || problems+=("virtual machine: $vm_fail failed")
fi

echo
for p in "${problems[@]}"; do echo "problem: $p"; done
if [[ "$skipped" -gt 0 ]]; then
  echo "$passed passed, $failed failed, $skipped skipped"
else
  echo "$passed passed, $failed failed"
fi
[[ "$failed" -eq 0 ]]
