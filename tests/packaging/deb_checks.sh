#!/usr/bin/env bash
# deb_checks.sh PACKAGE.deb NAME APP_ID VERSION RELEASE_DATE
# Reads the Debian package with Debian's own checkers (lintian, desktop-file-validate, appstreamcli) and
# binutils: no error or warning from any of them, the files where a desktop looks for them, a hardened
# stripped program, and one version throughout.
set -euo pipefail
deb=$1 name=$2 app_id=$3 version=$4 release_date=$5

source "$(dirname "$0")/../shell/test_helpers.sh"
require_tools lintian desktop-file-validate appstreamcli dpkg-deb readelf
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"

# lintian as root says so on stderr; its findings go to stdout, one tag a line.
findings=$(lintian --pedantic --display-experimental "$deb" 2>/dev/null) || fail "lintian failed to run"
if grep -E '^[EW]:' <<<"$findings"; then fail "lintian reports errors or warnings"; fi

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == "$name" ]] || fail "package name is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "package version is '$(field Version)', not $version"
[[ $(field Section) == utils ]] || fail "section is '$(field Section)'"
grep -q 'libqt6gui6 (>= ' <<<"$(field Depends)" || fail "Depends has no versioned Qt from shlibdeps: $(field Depends)"
control_files=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t)
! grep -qE 'preinst|postinst|prerm|postrm|config' <<<"$control_files" ||
  fail "the package has maintainer scripts"

# The files, named after the product, where a desktop looks for them.
expected=(
  "usr/bin/$name"
  "usr/share/applications/$app_id.desktop"
  "usr/share/metainfo/$app_id.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  "usr/share/man/man1/$name.1.gz"
  "usr/share/doc/$name/copyright"
  "usr/share/doc/$name/changelog.gz"
)
for size in 16 32 48 64 128 256; do expected+=("usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"); done
for file in "${expected[@]}"; do [[ -f $tree/$file ]] || fail "no /$file"; done
for size in 16 32 48 64 128 256; do
  png=$tree/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png
  [[ -f $png ]] || continue
  # The PNG header's width and height, big-endian at bytes 16 and 20.
  [[ $(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }') == "${size}x$size" ]] ||
    fail "the ${size}x$size icon is not $size pixels square"
done

desktop=$tree/usr/share/applications/$app_id.desktop
metainfo=$tree/usr/share/metainfo/$app_id.metainfo.xml
# It prints its warnings and hints, and fails on errors only.
validation=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate rejects the desktop entry"
[[ -z $validation ]] || fail "desktop-file-validate: $validation"
grep -q '^Keywords=.' "$desktop" || fail "the desktop entry has no Keywords"
desktop_keywords=$(sed -n 's/^Keywords=//p' "$desktop" | tr ';' '\n' | sed '/^$/d' | sort)
metainfo_keywords=$(sed -n '/<keyword>/{s/.*<keyword>\(.*\)<\/keyword>.*/\1/;p}' "$metainfo" | sort)
[[ $desktop_keywords == "$metainfo_keywords" ]] ||
  fail "the desktop entry's keywords ($(echo $desktop_keywords)) are not the metainfo's ($(echo $metainfo_keywords))"
grep -qx "StartupWMClass=$app_id" "$desktop" || fail "the desktop entry does not name the window's WM class"
# Offline: the screenshot's address is checked for form, not fetched.
appstream=$(appstream_findings "$metainfo") || fail "appstreamcli validate fails: $appstream"
[[ -z $appstream ]] || fail "appstreamcli --pedantic finds: $appstream"
grep -q "<release version=\"$version\" date=\"$release_date\"" "$metainfo" || fail "the metainfo's release is not $version of $release_date"
for element in summary description screenshot content_rating project_license launchable update_contact \
  'url type="bugtracker"' 'url type="vcs-browser"' 'url type="help"' 'control>pointing'; do
  grep -q "<$element" "$metainfo" || fail "the metainfo has no <$element"
done

grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$tree/usr/share/doc/$name/copyright" ||
  fail "the copyright file is not machine-readable"
copyright=$tree/usr/share/doc/$name/copyright
grep -q 'LGPL-3' "$copyright" || fail "the copyright file does not name Qt's LGPL"
# Every Qt library the program links, by its name without the ".so.6".
for library in $(readelf -d "$tree/usr/bin/$name" | sed -n 's/.*Shared library: \[\(libQt6[A-Za-z]*\)\.so.*/\1/p'); do
  grep -qw "$library" "$copyright" || fail "the copyright file does not name $library, which the program links"
done
changelog_top=$(zcat "$tree/usr/share/doc/$name/changelog.gz" | sed -n 1p)
[[ $changelog_top == "$name ($version) "* ]] ||
  fail "the changelog does not start with $version"

# Hardened and stripped: bind now, read-only relocations, position independent, fortified calls.
program=$tree/usr/bin/$name
dynamic=$(readelf -d "$program") segments=$(readelf -lW "$program") header=$(readelf -h "$program")
symbols=$(readelf --dyn-syms -W "$program") sections=$(readelf -S -W "$program")
grep -q 'FLAGS.*BIND_NOW' <<<"$dynamic" || fail "not linked with -z now"
grep -q GNU_RELRO <<<"$segments" || fail "no RELRO segment"
grep -q 'Type:.*DYN' <<<"$header" || fail "not a position-independent executable"
grep -q '__[a-z_]*_chk@' <<<"$symbols" || fail "no fortified library calls"
grep -q '\.symtab' <<<"$sections" && fail "the program is not stripped"

((failures == 0)) && echo "$(basename "$deb"): lintian, desktop-file-validate and appstreamcli clean; files, version and hardening as expected"
exit $((failures > 0))
