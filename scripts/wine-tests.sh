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
# The comparison with the profile functions asks Wine some 40,000
# questions, minutes under emulation, and needs no desktop: it runs beside
# the others, in a Wine of its own (its own prefix, so its own server, which
# the others' windows would otherwise wait on), at the lowest priority, so
# that the tests that wait for windows within time limits have the
# processors when they want them.
alone=""
if [[ -n "$(cd "$build" && ctest -N -R '^ini_differential_test$' | grep -E '^ +Test +#')" ]]; then
  alone="$build/wine-ctest-alone.log"
  rm -rf "$WINEPREFIX-alone" && cp -a "$WINEPREFIX" "$WINEPREFIX-alone"
  (cd "$build" && WINEPREFIX="$WINEPREFIX-alone" nice -n 19 ctest -R '^ini_differential_test$' --output-on-failure \
    >"$alone" 2>&1; WINEPREFIX="$WINEPREFIX-alone" wineserver -k 2>/dev/null) &
fi
# The rest two at a time; the tests that share the display's one keyboard
# and windows take it in turns (RESOURCE_LOCK desktop), the longest first.
(cd "$build" && ctest -j 2 -E '^ini_differential_test$' --output-on-failure) 2>&1 | tee "$log"
wait
[[ -z "$alone" ]] || cat "$alone"
{ ctest_outcomes "$log"; [[ -z "$alone" ]] || ctest_outcomes "$alone"; } | count_test_reports "$build/test-results"
