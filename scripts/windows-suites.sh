#!/usr/bin/env bash
# Runs, on one machine, the tests under Wine and then the players' pads read
# through XInput under Wine, each suite's output also kept in a log of its
# own. In one boot of the virtual machine the second suite finds the
# machine, its kernel modules and Wine's prefix ready.
# Usage: windows-suites.sh <win32-build-dir> <release-build-dir> <wine-log> <xinput-log>
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/wine-tests.sh" "$1" 2>&1 | tee "$3"
"$root/scripts/xinput-test.sh" --in-vm "$1" "$2" 2>&1 | tee "$4"
