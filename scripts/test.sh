#!/usr/bin/env bash
# Installs what is missing, builds every tree and runs every test: native
# unit tests under AddressSanitizer and UndefinedBehaviorSanitizer, the
# fuzzers, the same unit tests plus the end-to-end tests cross-built and run
# under Wine (in a virtual machine where this machine's kernel cannot run
# 32-bit programs), and the Linux program end to end in a virtual machine.
# Ends with one line: "N passed, M failed".
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
jobs="$(nproc)"
fuzz_seconds="${KF_FUZZ_SECONDS:-30}"

"$root/scripts/install-deps.sh" test || exit 1

passed=0
failed=0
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

# Adds the counts of a script that ends with "N passed, M failed"; one that
# ends without it counts as one failure.
count_closing_line() {
  local log="$1" name="$2" line p f
  line="$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$log" | tail -1)"
  if [[ -z "$line" ]]; then
    failed=$((failed + 1)); problems+=("$name: no result"); return
  fi
  read -r p _ f _ <<<"$line"
  passed=$((passed + p)); failed=$((failed + f))
  [[ "$f" -eq 0 ]] || problems+=("$name: $f failed")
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
  tail -n 30 "$build/native.build.log" "$build/native.configure.log" 2>/dev/null
  failed=$((failed + 1)); problems+=("native build failed")
fi

step "benchmarks"
if build_tree "$build/bench" -DCMAKE_BUILD_TYPE=Release -DKF_TESTS=OFF -DKF_BENCHMARKS=ON; then
  "$build/bench/bench/routing_bench" --benchmark_min_time=0.05 2>/dev/null | grep -E '^(BM_|-)' || true
  if [[ -x "$build/bench/bench/linux_routing_bench" ]]; then
    "$build/bench/bench/linux_routing_bench" --benchmark_min_time=0.05 2>/dev/null | grep -E '^BM_' || true
  fi
else
  tail -n 30 "$build/bench.build.log"; failed=$((failed + 1)); problems+=("benchmark build failed")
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
    tail -n 30 "$build/fuzz.build.log"; failed=$((failed + 1)); problems+=("fuzz build failed")
  fi
fi

step "cross build for 32-bit Windows"
source "$root/scripts/wine-env.sh" "$build/win32"
# Where this machine's kernel cannot run 32-bit programs, the Windows tests
# run in a virtual machine, where each Wine process takes about a second to
# start: there each program's cases run in one process.
whole=OFF
can_run_32bit_programs || whole=ON
if build_tree "$build/win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DKF_TESTS=ON -DKF_WHOLE_TEST_PROGRAMS="$whole"; then
  wine_log="$build/win32.test.log"
  step "unit and end-to-end tests under Wine"
  if can_run_32bit_programs; then
    "$root/scripts/wine-tests.sh" "$build/win32" 2>&1 | tee "$wine_log"
  else
    echo "this machine's kernel cannot run 32-bit programs (Exec format error): they run in a"
    echo "virtual machine with Debian's kernel, on this machine's files"
    # Its /tmp is in its memory, where Wine starts a program in half the time
    # it takes on the shared files.
    KF_WINEPREFIX=/tmp/keyforker-wineprefix \
      "$root/scripts/in-vm.sh" "${KF_WINE_VM_TIMEOUT:-2400}" "$root/scripts/wine-tests.sh" "$build/win32" 2>&1 |
      tee "$wine_log"
  fi
  if [[ "$whole" == ON ]]; then
    count_closing_line "$wine_log" "tests under Wine"
  else
    count_ctest "$wine_log" "tests under Wine"
  fi
else
  tail -n 30 "$build/win32.build.log" "$build/win32.configure.log" 2>/dev/null
  failed=$((failed + 1)); problems+=("cross build failed")
fi

step "Linux end-to-end tests in a virtual machine"
# One boot runs the whole suite; its cases count one by one, and a boot
# that fails or hangs counts as one failure.
vm_log="$build/vm.test.log"
"$root/scripts/vm-test.sh" "$build/vm" 2>&1 | tee "$vm_log"
count_closing_line "$vm_log" "virtual machine"

echo
for p in "${problems[@]}"; do echo "problem: $p"; done
echo "$passed passed, $failed failed"
[[ "$failed" -eq 0 ]]
