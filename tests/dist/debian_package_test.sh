#!/usr/bin/env bash
# Makes the Debian package with CPack from a build tree, checks that each
# file lies where an installed program's belongs, and holds the package to
# lintian: any error or warning fails.
# Usage: debian_package_test.sh <build-dir>
set -euo pipefail
build=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v lintian >/dev/null || fail "lintian is missing (scripts/install-deps.sh test installs it)"

out=$(mktemp -d /tmp/kf-deb-test-XXXXXX)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; fail "cpack made no package"; }
debs=("$out"/*.deb)
[[ -f ${debs[0]} ]] || fail "cpack made no .deb"
deb=${debs[0]}

dpkg-deb -c "$deb" | awk '{print $6}' >"$out/contents"
for path in ./usr/bin/keyforker ./usr/share/man/man1/keyforker.1.gz \
            ./usr/lib/udev/rules.d/60-keyforker.rules \
            ./usr/share/doc/keyforker/copyright ./usr/share/doc/keyforker/changelog.Debian.gz \
            ./usr/share/doc/keyforker/keyforker.ini ./usr/share/doc/keyforker/key-codes.md \
            ./usr/share/applications/keyforker.desktop ./usr/share/icons/hicolor/32x32/apps/keyforker.png \
            ./usr/share/icons/hicolor/256x256/apps/keyforker.png; do
  grep -qxF "$path" "$out/contents" || fail "no $path in the package: $(tr '\n' ' ' <"$out/contents")"
done
grep -q '^\./keyforker' "$out/contents" && fail "the archive's files leaked into the package"

# lintian also checks the manual page with groff, the compression of the
# documents and the fields of the control file.
status=0
lintian --fail-on error,warning "$deb" >"$out/lintian.log" 2>&1 || status=$?
grep -v 'running with root privileges' "$out/lintian.log" || true
[[ $status -eq 0 ]] || fail "lintian found errors or warnings"
echo "PASS: $(basename "$deb") is clean under lintian"
