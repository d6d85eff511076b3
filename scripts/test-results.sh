# Sourced by the scripts that run test suites: the one way their results
# are counted. Every suite runs GoogleTest programs, each program's cases in
# one process with GoogleTest's XML report in a folder of results; a suite
# ends with one line, "N passed, M failed".

# The outcome of each test of a ctest run, one "<name> <outcome>" line each
# (Passed, Failed, Timeout, ...), from its log.
ctest_outcomes() {  # ctest_outcomes <log>
  sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.+ *(\*\*\*)?([A-Za-z]+).*/\1 \3/p' "$1"
}

# Counts the cases of the programs named on standard input ("<name>
# <outcome>" lines) from their reports, <results>/<name>.xml. A
# program that failed with no failed case (it crashed or ran out of time)
# counts as one failure; a program with no report counts as one test of its
# own; skipped cases count neither way. Prints "N passed, M failed" and
# fails when anything failed or nothing ran.
count_test_reports() {  # count_test_reports <results-dir> < outcomes
  local results="$1" name status report tests failures disabled skips passed=0 failed=0
  while read -r name status; do
    report="$results/$name.xml"
    if [[ -f "$report" ]]; then
      read -r tests failures disabled < <(sed -nE \
        's/.*<testsuites tests="([0-9]+)" failures="([0-9]+)" disabled="([0-9]+)".*/\1 \2 \3/p' "$report")
      skips="$(grep -c 'result="skipped"' "$report")"
      passed=$((passed + ${tests:-0} - ${failures:-0} - ${disabled:-0} - skips))
      failed=$((failed + ${failures:-0}))
      [[ "$status" != Passed && "${failures:-0}" -eq 0 ]] && failed=$((failed + 1))
    elif [[ "$status" == Passed ]]; then
      passed=$((passed + 1))
    else
      failed=$((failed + 1))
    fi
  done
  [[ $((passed + failed)) -gt 0 ]] || failed=1
  echo "$passed passed, $failed failed"
  [[ "$failed" -eq 0 ]]
}
