#!/usr/bin/env bash
# Runs each libFuzzer target of a build for a given time, on a copy of its
# seed corpus, as many at once as there are processors (or KF_FUZZ_AT_ONCE),
# and fails when one of them finds a crash, a hang or a leak. Ends with
# "N passed, M failed", one for each target. Builds nothing: configure and
# build the targets first, e.g.
#   cmake --preset fuzz && cmake --build build/fuzz
# Usage: scripts/run_fuzzers.sh <build-dir> <seconds-per-fuzzer>
set -u

if [ $# -ne 2 ]; then
  echo "usage: $0 <build-dir> <seconds-per-fuzzer>" >&2
  exit 2
fi
build=$1
seconds=$2
repo=$(cd "$(dirname "$0")/.." && pwd)
fuzzers="fuzz_parse_key_code fuzz_load_settings fuzz_settings_document"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One target: its line, and its outcome in $work/<name>/outcome.
fuzz_one() {  # fuzz_one <name>
  local name=$1 binary="$build/fuzz/$1" log rc runs keep
  if [ ! -x "$binary" ]; then
    echo "$name: not built ($binary missing)"
    echo failed >"$work/$name.outcome"
    return
  fi
  # The fuzzer adds what it finds to its corpus; the repository's seeds stay
  # as they are.
  mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
  cp "$repo/fuzz/corpus/$name/"* "$work/$name/corpus/"
  log="$work/$name/log"
  "$binary" "$work/$name/corpus" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$work/$name/artifacts/" >"$log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ $rc -eq 0 ]; then
    echo "$name: ${runs:-?} executions in ${seconds} s, no crash"
    echo passed >"$work/$name.outcome"
  else
    # Keep what reproduces the failure beside the build, outside the repository.
    keep="$build/fuzz-artifacts/$name"
    mkdir -p "$keep"
    cp "$work/$name/artifacts/"* "$keep/" 2>/dev/null
    echo "$name: FAILED (exit $rc) after ${runs:-?} executions; reproducer in $keep"
    grep -E "^==[0-9]+==ERROR|runtime error|^SUMMARY|deadly signal|Timeout|out-of-memory" "$log" | head -n 5
    echo failed >"$work/$name.outcome"
  fi
}

# Each target is one process on one processor: they run side by side, each
# for its whole time, as many at once as there are processors, or as
# KF_FUZZ_AT_ONCE says.
at_once=${KF_FUZZ_AT_ONCE:-$(nproc)}
running=0
for name in $fuzzers; do
  if [ "$running" -ge "$at_once" ]; then
    wait -n
    running=$((running - 1))
  fi
  fuzz_one "$name" &
  running=$((running + 1))
done
wait

passed=$(cat "$work"/*.outcome 2>/dev/null | grep -c '^passed$')
failed=$(cat "$work"/*.outcome 2>/dev/null | grep -c '^failed$')
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
