#!/bin/sh
# make windows: the game cross-built for 64-bit Windows and packed as a zip.
#   1. Allegro's and libpng's sources from Debian (fetch_sources.sh), checked;
#   2. both built once as static Windows libraries into WINDOWS/deps (build_deps.sh);
#   3. zixa.exe built in WINDOWS/game, with the icon made from the forge's icons; its
#      installed data folder is data\ beside it, where the zip puts the data;
#   4. WINDOWS/zixa-VERSION-win64.zip: zixa.exe, zixa.cfg, README.txt, LICENSE.txt,
#      THIRD-PARTY.txt (third_party.sh) and data/, the archives, manifests and masks of the
#      Linux build LINUX (forged there natively), every file with the time of the sources
#      (source_time.sh), so that it is reproducible; its sha256 beside it (.zip.sha256).
# Usage: build.sh LINUX WINDOWS JOBS
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
linux=$(cd "$1" && pwd)
mkdir -p "$2"
win=$(cd "$2" && pwd)
jobs=${3:-2}

sh "$here/fetch_sources.sh" "$win/sources"
sh "$here/build_deps.sh" "$win/sources" "$win/deps" "$jobs"

# One .ico holding every size the forge painted, up to 256 (the largest an icon takes).
set --
for png in "$linux"/data/icons/zixa-*.png; do
  size=${png##*/zixa-}
  size=${size%.png}
  [ "$size" -le 256 ] && set -- "$@" "$png"
done
convert "$@" "ICO:$win/zixa.ico.new" && mv "$win/zixa.ico.new" "$win/zixa.ico"

cmake -S "$source_dir" -B "$win/game" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" \
      -DZIXA_WINDOWS_DEPS="$win/deps/prefix" -DZIXA_WINDOWS_ICON="$win/zixa.ico" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_BINDIR=. -DZIXA_INSTALL_DATA_DIR=data
cmake --build "$win/game" -j "$jobs"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win/game/CMakeCache.txt")
name="zixa-$version-win64"
stage="$win/stage/$name"
rm -rf "$win/stage"
mkdir -p "$stage/data"
cp "$win/game/zixa.exe" "$win/game/zixa.cfg" "$stage/"
cp "$source_dir/dist/windows/README.txt" "$stage/"
cp "$source_dir/LICENSE" "$stage/LICENSE.txt"
sh "$here/third_party.sh" "$win/deps/src" "$stage/THIRD-PARTY.txt"
# The masks as the mask builder numbered them.
for f in zixa.dat snd.dat zixa.dat.manifest snd.dat.manifest "$linux"/data/mask[0-9]*; do
  cp "$linux/data/${f##*/}" "$stage/data/"
done
# The same sources give the same zip: every file carries the time of the sources (not of
# this build) and fixed permissions (not the umask's). A zip's clock starts in 1980 and
# keeps local time, here UTC.
epoch=$(sh "$here/source_time.sh" "$source_dir")
if [ "$epoch" -lt 315532800 ]; then
  echo "the time of the sources, $epoch, is before 1980: a zip cannot hold it" >&2
  exit 1
fi
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage/zixa.exe"
find "$win/stage" -exec touch -h -d "@$epoch" {} +
rm -f "$win/$name.zip" "$win/$name.zip.sha256"
# In name order, without the extra attributes of the build machine.
(cd "$win/stage" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -D "$win/$name.zip" -@)
# Its sum beside it, in the form sha256sum -c reads (and certutil's hash).
(cd "$win" && sha256sum "$name.zip" > "$name.zip.sha256")
echo "make windows: $win/$name.zip, $win/$name.zip.sha256"
