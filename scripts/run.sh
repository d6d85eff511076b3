#!/usr/bin/env bash
# Installs what is missing, builds the Windows program and starts it under
# Wine with the sample settings beside it. Without a display it runs on a
# virtual one and says so.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/win32"

"$root/scripts/install-deps.sh" run
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DKF_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target keyforker >/dev/null

program="$build/windows/keyforker.exe"
source "$root/scripts/wine-env.sh" "$build"
trap stop_virtual_display EXIT
start_virtual_display
prepare_wine_prefix
echo "starting $program (settings: $(dirname "$program")/keyforker.ini); close its window to end"
if [[ -n "$virtual_display_pid" ]]; then
  echo "the window is on the virtual display $DISPLAY; press Ctrl+C to end"
fi
wine "$program"
