#!/usr/bin/env bash
# Runs each libFuzzer target of a build for a given time, on a copy of its
# seed corpus, and fails when one of them finds a crash, a hang or a leak.
# Builds nothing: configure and build the targets first, e.g.
#   CXX=clang++ CC=clang cmake -S . -B build-fuzz -DKF_FUZZERS=ON && cmake --build build-fuzz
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

status=0
for name in $fuzzers; do
  binary="$build/fuzz/$name"
  if [ ! -x "$binary" ]; then
    echo "$name: not built ($binary missing)" >&2
    status=1
    continue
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
  else
    # Keep what reproduces the failure beside the build, outside the repository.
    keep="$build/fuzz-artifacts/$name"
    mkdir -p "$keep"
    cp "$work/$name/artifacts/"* "$keep/" 2>/dev/null
    echo "$name: FAILED (exit $rc) after ${runs:-?} executions; reproducer in $keep"
    grep -E "^==[0-9]+==ERROR|runtime error|^SUMMARY|deadly signal|Timeout|out-of-memory" "$log" | head -n 5
    status=1
  fi
done
exit $status
