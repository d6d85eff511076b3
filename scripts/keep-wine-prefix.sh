#!/usr/bin/env bash
# Makes the Wine prefix that is kept for the installed version of Wine, on a
# virtual display as the tests use it, when there is none yet.
# Usage: keep-wine-prefix.sh
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/wine-env.sh" "$root/build"
trap stop_virtual_display EXIT
start_virtual_display && keep_wine_prefix
