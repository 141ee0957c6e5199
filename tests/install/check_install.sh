#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that a desktop would find everything:
# the binary runs, the desktop entry is valid and names the binary and icon, the metainfo
# validates, the icons and the man page are where the desktop and man look for them.
set -euo pipefail
build_dir=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/orbitone-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install check: $*" >&2; exit 1; }

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

bin=$prefix/bin/orbitone
[[ -x $bin ]] || fail "no executable at $bin"
"$bin" --version | grep -q '^orbitone ' || fail "installed binary does not answer --version"

desktop=$prefix/share/applications/org.orbitone.Orbitone.desktop
[[ -f $desktop ]] || fail "no desktop entry"
grep -q '^Exec=orbitone %F$' "$desktop" || fail "desktop entry does not start orbitone with files"
grep -q '^Icon=orbitone$' "$desktop" || fail "desktop entry names another icon"
grep -q '^MimeType=.*audio/flac;' "$desktop" || fail "desktop entry opens no FLAC"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop entry is not valid"
fi

[[ -f $prefix/share/icons/hicolor/scalable/apps/orbitone.svg ]] || fail "no scalable icon"
for size in 16 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/orbitone.png
  [[ -f $png ]] || fail "no ${size}px icon"
  # A PNG's width and height sit at bytes 16..23 of its header.
  dims=$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ')
  [[ $dims == " $size $size" ]] || fail "${size}px icon is not ${size}x${size}"
done

# Software centres list the app from its metainfo, which names the desktop entry it launches
# and the version this build is.
metainfo=$prefix/share/metainfo/org.orbitone.Orbitone.metainfo.xml
[[ -f $metainfo ]] || fail "no metainfo"
grep -q '<launchable type="desktop-id">org.orbitone.Orbitone.desktop</launchable>' "$metainfo" ||
  fail "metainfo launches another desktop entry"
version=$("$bin" --version | cut -d' ' -f2)
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >/dev/null || {
    appstreamcli validate --no-net "$metainfo" >&2
    fail "metainfo is not valid"
  }
fi

man=$prefix/share/man/man1/orbitone.1
[[ -f $man ]] || fail "no man page"
grep -q '^\.TH ORBITONE 1' "$man" || fail "man page has no title line"
echo "install check: ok ($prefix)"
