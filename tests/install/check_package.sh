#!/usr/bin/env bash
# Builds the Debian package from the build folder and reads it back with dpkg-deb, without
# installing it: the files a desktop needs under /usr, the version the binary reports, and
# Depends worked out from the libraries the binary links.
set -euo pipefail
build_dir=$1
out=$(mktemp -d "${TMPDIR:-/tmp}/orbitone-deb-XXXXXX")
trap 'rm -rf "$out"' EXIT
fail() { echo "package check: $*" >&2; exit 1; }

cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log" >&2
  fail "cpack -G DEB failed"
}
debs=("$out"/orbitone_*.deb)
[[ -f ${debs[0]} ]] || fail "cpack made no orbitone_*.deb"
deb=${debs[0]}

version=$("$build_dir/src/app/orbitone" --version | cut -d' ' -f2)
[[ $(dpkg-deb -f "$deb" Package) == orbitone ]] || fail "package is not named orbitone"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] ||
  fail "package version $(dpkg-deb -f "$deb" Version) is not the binary's $version"
[[ $(basename "$deb") == "orbitone_${version}_$(dpkg --print-architecture).deb" ]] ||
  fail "package file is named $(basename "$deb")"

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for path in ./usr/bin/orbitone \
    ./usr/share/applications/org.orbitone.Orbitone.desktop \
    ./usr/share/metainfo/org.orbitone.Orbitone.metainfo.xml \
    ./usr/share/man/man1/orbitone.1 \
    ./usr/share/icons/hicolor/scalable/apps/orbitone.svg \
    ./usr/share/icons/hicolor/16x16/apps/orbitone.png \
    ./usr/share/icons/hicolor/256x256/apps/orbitone.png; do
  grep -qxF "$path" <<<"$contents" || fail "package lacks $path"
done
# Nothing of the build's own (tests, benchmarks, headers) rides along.
stray=$(grep -vE '^\./(usr/?|usr/bin/?|usr/bin/orbitone|usr/share/?|usr/share/(applications|metainfo|man|icons)(/.*)?)?$' \
  <<<"$contents" || true)
[[ -z $stray ]] || fail "package carries more than the player: $stray"

depends=$(dpkg-deb -f "$deb" Depends)
# Worked out by dpkg-shlibdeps from what the binary links, with versions.
for lib in 'libc6 (>= ' 'libstdc++6 (>= ' 'libsdl2-2.0-0' 'libopenal1' 'libavcodec' \
    'libavformat' 'libfftw3-single3' 'libsystemd0'; do
  grep -qF "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
# The packages the player loads at run time rather than links.
for pkg in libgl1-mesa-dri fonts-dejavu-core; do
  grep -qE "(^|, )$pkg(,|$| )" <<<"$depends" || fail "Depends lacks $pkg: $depends"
done

# The packaged binary is the build's, stripped, and still answers.
work=$out/unpacked
dpkg-deb -x "$deb" "$work"
"$work/usr/bin/orbitone" --version | grep -qx "orbitone $version" ||
  fail "the packaged binary does not answer --version"
echo "package check: ok ($(basename "$deb"), Depends: $depends)"
