#!/usr/bin/env bash
# Checks an installable build: the .deb CPack made lists the game, its desktop entry, icons and
# metainfo and depends on Debian's packages; an install into a temporary prefix runs.
#   packaging/check_package.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: check_package.sh BUILD_DIR}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$(ls "$build"/package/brixvale_"$version"_*.deb)
fail() { echo "check_package: $*" >&2; exit 1; }

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/brixvale ./usr/share/applications/org.brixvale.Brixvale.desktop \
            ./usr/share/metainfo/org.brixvale.Brixvale.metainfo.xml; do
  grep -q " $path\$" <<<"$contents" || fail "$deb lacks $path"
done
for size in 16 24 32 48 64 128 256 512; do
  grep -q " ./usr/share/icons/hicolor/${size}x${size}/apps/brixvale.png\$" <<<"$contents" || fail "$deb lacks the ${size}px icon"
done
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libbullet libsqlite3-0 libepoxy0 fonts-dejavu-core tzdata; do
  grep -q "$dep" <<<"$depends" || fail "$deb does not depend on $dep (Depends: $depends)"
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
out=$("$tmp/prefix/bin/brixvale" --version) || fail "the installed brixvale --version failed"
[ "$out" = "brixvale $version" ] || fail "the installed brixvale --version printed '$out'"
desktop-file-validate "$tmp/prefix/share/applications/org.brixvale.Brixvale.desktop"
appstreamcli validate --no-net "$tmp/prefix/share/metainfo/org.brixvale.Brixvale.metainfo.xml" >/dev/null ||
  fail "the metainfo is not valid AppStream: $(appstreamcli validate --no-net "$tmp/prefix/share/metainfo/org.brixvale.Brixvale.metainfo.xml")"
# The package itself, unpacked, runs too.
dpkg-deb -x "$deb" "$tmp/deb"
out=$("$tmp/deb/usr/bin/brixvale" --version) || fail "the packaged brixvale --version failed"
[ "$out" = "brixvale $version" ] || fail "the packaged brixvale --version printed '$out'"
echo "check_package: $(basename "$deb") holds the game, its desktop entry, $(grep -c 'hicolor/.*/brixvale.png' <<<"$contents") icons and metainfo; installed, brixvale --version prints '$out'"
