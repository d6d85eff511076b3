#!/usr/bin/env bash
# Makes the Debian package with CPack from a build tree, checks that each
# file lies where an installed program's belongs, that its texts speak of
# the installed program, that its manual pages render without a warning and
# that its copyright carries the project's licence, and holds the package to
# lintian: any error or warning fails.
# Usage: debian_package_test.sh <build-dir> <source-dir>
set -euo pipefail
build=$1 source=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v lintian >/dev/null || fail "lintian is missing (scripts/install-deps.sh test installs it)"

out=$(mktemp -d /tmp/kf-deb-test-XXXXXX)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; fail "cpack made no package"; }
debs=("$out"/*.deb)
[[ -f ${debs[0]} ]] || fail "cpack made no .deb"
deb=${debs[0]}

dpkg-deb -c "$deb" | awk '{print $6}' >"$out/contents"
for path in ./usr/bin/keyforker ./usr/share/man/man1/keyforker.1.gz ./usr/share/man/man5/keyforker.ini.5.gz \
            ./usr/lib/udev/rules.d/60-keyforker.rules \
            ./usr/share/doc/keyforker/copyright ./usr/share/doc/keyforker/changelog.Debian.gz \
            ./usr/share/doc/keyforker/README \
            ./usr/share/doc/keyforker/keyforker.ini ./usr/share/doc/keyforker/key-codes.md \
            ./usr/share/applications/keyforker.desktop ./usr/share/icons/hicolor/32x32/apps/keyforker.png \
            ./usr/share/icons/hicolor/256x256/apps/keyforker.png; do
  grep -qxF "$path" "$out/contents" || fail "no $path in the package: $(tr '\n' ' ' <"$out/contents")"
done
grep -q '^\./keyforker' "$out/contents" && fail "the archive's files leaked into the package"
grep -q 'README\.txt$' "$out/contents" && fail "the archive's README.txt is in the package"
dpkg-deb -x "$deb" "$out/root"

# The package's own text speaks of the installed program: where it lies,
# the udev rule it installed, the user's settings; never of the archive's
# folder or of copying the rule, which would shadow the packaged one.
readme="$out/root/usr/share/doc/keyforker/README"
for said in /usr/bin/keyforker /usr/lib/udev/rules.d/60-keyforker.rules '~/.config/keyforker/keyforker.ini' \
            'man keyforker.ini'; do
  grep -qF -- "$said" "$readme" || fail "the package's README does not say $said"
done
for text in "$readme" "$out/root/usr/share/man/man1/keyforker.1.gz" "$out/root/usr/share/man/man5/keyforker.ini.5.gz"; do
  for unsaid in ./keyforker /etc/udev/rules.d 'cp 60-keyforker.rules' 'In this folder' 'README.txt'; do
    zcat -f "$text" | grep -qF -- "$unsaid" && fail "$(basename "$text") says $unsaid, which is the archive's"
  done
done

# Each manual page as man shows it: no warning from groff or tbl, and a
# NAME line that the whatis database takes.
for page in man1/keyforker.1.gz man5/keyforker.ini.5.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$out/root/usr/share/man/$page" 2>&1 >/dev/null || true)
  [[ -z "$warnings" ]] || fail "$page: $warnings"
  lexgrog "$out/root/usr/share/man/$page" >/dev/null || fail "$page has no NAME line that whatis takes"
done

# The licence in the machine-readable copyright is the project's own.
awk '/^License: Expat$/ && seen++ {body=1; next} body' "$out/root/usr/share/doc/keyforker/copyright" |
  sed 's/^ //; s/^\.$//' >"$out/copyright-licence"
sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE" | cmp -s - "$out/copyright-licence" ||
  fail "the copyright's Expat licence differs from LICENSE"
grep -qx 'Copyright: 2025 The Keyforker developers' "$out/root/usr/share/doc/keyforker/copyright" ||
  fail "the copyright names another holder"

# lintian also checks the manual page with groff, the compression of the
# documents and the fields of the control file.
status=0
lintian --fail-on error,warning "$deb" >"$out/lintian.log" 2>&1 || status=$?
grep -v 'running with root privileges' "$out/lintian.log" || true
[[ $status -eq 0 ]] || fail "lintian found errors or warnings"
echo "PASS: $(basename "$deb") is clean under lintian"
