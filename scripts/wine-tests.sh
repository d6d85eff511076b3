#!/usr/bin/env bash
# Runs the tests of the cross-built tree under Wine on a virtual display:
# the unit tests and the end-to-end tests of the real programs. Ends with
# ctest's summary, or, where the tree was configured with
# KF_WHOLE_TEST_PROGRAMS (a program's cases in one process), with one line
# that counts the cases: "N passed, M failed".
# Usage: wine-tests.sh <build-dir>
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$1"
source "$root/scripts/wine-env.sh" "$build"
trap 'stop_wine_services; stop_virtual_display' EXIT
start_virtual_display && prepare_wine_prefix && start_wine_services || {
  echo "0 passed, 1 failed"; exit 1; }

results="$build/test-results"
log="$build/wine-ctest.log"
rm -rf "$results"
# The tests that share the display's one keyboard and windows are marked to
# run alone; the rest run two at a time.
(cd "$build" && ctest -j 2 --output-on-failure) 2>&1 | tee "$log"
ctest_status="${PIPESTATUS[0]}"

# Each case is a ctest test of its own, and ctest's summary counts them;
# with whole programs, each program's cases come from its report. A program
# that failed with no failed case (it crashed or ran out of time) and a test
# that is no GoogleTest program count as one; skipped cases count neither
# way.
grep -q '^KF_WHOLE_TEST_PROGRAMS:BOOL=ON$' "$build/CMakeCache.txt" || exit "$ctest_status"
passed=0
failed=0
while read -r name status; do
  report="$results/$name.xml"
  if [[ -f "$report" ]]; then
    read -r tests failures disabled < <(sed -nE \
      's/.*<testsuites tests="([0-9]+)" failures="([0-9]+)" disabled="([0-9]+)".*/\1 \2 \3/p' "$report")
    skips="$(grep -c 'result="skipped"' "$report")"
    passed=$((passed + tests - failures - disabled - skips))
    failed=$((failed + failures))
    [[ "$status" != Passed && "$failures" -eq 0 ]] && failed=$((failed + 1))
  elif [[ "$status" == Passed ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
  fi
done < <(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.+ *(\*\*\*)?([A-Za-z]+).*/\1 \3/p' "$log")
[[ $((passed + failed)) -gt 0 ]] || failed=1
echo "$passed passed, $failed failed"
[[ "$failed" -eq 0 ]]
