#!/usr/bin/env bash
# The menu entry and its icons: desktop-file-validate finds no fault in
# the entry, and it starts the program with no terminal; the icons are
# what scripts/make_icon.py draws.
# Usage: desktop_entry_test.sh <source-dir>
set -euo pipefail
source=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v desktop-file-validate >/dev/null ||
  fail "desktop-file-validate is missing (scripts/install-deps.sh unit installs it)"

entry="$source/dist/keyforker.desktop"
findings=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $findings"
[[ -z "$findings" ]] || fail "desktop-file-validate: $findings"
grep -qx 'Terminal=false' "$entry" || fail "the entry opens a terminal"
grep -qx 'Exec=keyforker' "$entry" || fail "the entry starts something else than keyforker"
grep -qx 'Icon=keyforker' "$entry" || fail "the entry names another icon"

drawn=$(mktemp -d /tmp/kf-icons-XXXXXX)
trap 'rm -rf "$drawn"' EXIT
python3 "$source/scripts/make_icon.py" --hicolor "$drawn"
diff -r "$drawn/hicolor" "$source/dist/icons/hicolor" >/dev/null ||
  fail "dist/icons differs from what scripts/make_icon.py --hicolor draws"
echo "PASS: the desktop entry is valid and its icons are the drawn ones"
