#!/usr/bin/env bash
# Makes the release archive as the README says, unpacks it into a fresh
# folder and checks what a player would get: exactly the program, the
# settings editor, the sample settings, the players' text, the licence and
# the key-code page, and programs that start under Wine and work on those
# settings. Needs DISPLAY and WINEPREFIX.
# Usage: release_archive_test.sh <cpack> <CPackConfig.cmake> <archive name>
#        <release_check.exe> <dist folder of the sources>
set -euo pipefail

cpack="$1" config="$2" archive_name="$3" checker="$4" dist="$5"
folder="${archive_name%.zip}"

for variable in DISPLAY WINEPREFIX; do
  if [[ -z "${!variable:-}" ]]; then
    echo "FAILED: $variable is not set; run under scripts/wine-env.sh" >&2
    exit 1
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if ! "$cpack" -G ZIP --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAILED: cpack" >&2
  exit 1
fi
archive="$work/out/$archive_name"
[[ -f "$archive" ]] || { ls -l "$work/out"; echo "FAILED: no $archive_name" >&2; exit 1; }
echo "ok: $archive_name made"

mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$archive")
listing="$(cd "$work/unpacked" && find . -type f | LC_ALL=C sort | tr '\n' ' ')"
expected="./$folder/LICENSE.txt ./$folder/README.txt ./$folder/key-codes.txt ./$folder/keyforker-settings.exe"
expected+=" ./$folder/keyforker.exe ./$folder/keyforker.ini "
if [[ "$listing" != "$expected" ]]; then
  echo "FAILED: the archive holds: $listing; expected: $expected" >&2
  exit 1
fi
for file in keyforker.ini README.txt; do
  cmp "$dist/$file" "$work/unpacked/$folder/$file" || { echo "FAILED: $file differs" >&2; exit 1; }
done
# The licence and the key-code page as the project has them, with Windows'
# line ends.
for pair in "LICENSE LICENSE.txt" "docs/key-codes.md key-codes.txt"; do
  read -r source shipped <<<"$pair"
  sed 's/$/\r/' "$dist/../$source" | cmp - "$work/unpacked/$folder/$shipped" ||
    { echo "FAILED: $shipped is not $source with CR LF line ends" >&2; exit 1; }
done
echo "ok: the archive holds $expected"

wine "$checker" "$work/unpacked/$folder"
