#!/usr/bin/env bash
# Runs the tests of the cross-built tree under Wine on a virtual display:
# the unit tests and the end-to-end tests of the real programs, each
# program's cases in one process (the tree configured with the preset
# win32-suite). Ends with one line that counts the cases: "N passed,
# M failed".
# Usage: wine-tests.sh <build-dir>
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$1"
source "$root/scripts/wine-env.sh" "$build"
source "$root/scripts/test-results.sh"
trap 'stop_wine_services; stop_virtual_display' EXIT
start_virtual_display && prepare_wine_prefix && start_wine_services || {
  echo "0 passed, 1 failed"; exit 1; }

log="$build/wine-ctest.log"
rm -rf "$build/test-results"
# Two at a time; the tests that type on the display's one keyboard run
# alone: beside another Wine program under emulation their windows miss
# their time limits.
(cd "$build" && ctest -j 2 --output-on-failure) 2>&1 | tee "$log"
ctest_outcomes "$log" | count_test_reports "$build/test-results"
