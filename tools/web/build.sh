#!/bin/sh
# make web: the game built with emcc into a page any static host serves as it is.
#   1. zlib's, libpng's and Allegro's sources from Debian (tools/windows/fetch_sources.sh with
#      this folder's SHA256SUMS), checked;
#   2. built once as static libraries with emcc into WEB/deps (build_deps.sh);
#   3. the game built in WEB/game with cmake/emscripten.cmake, the data of the Linux build
#      LINUX (forged there natively) packed beside it;
#   4. WEB/page/: index.html, its script and style (dist/web/), the program and its data;
#      WEB/zixa-VERSION-web.zip: the same files, every one with the time of the sources.
# Usage: build.sh LINUX WEB JOBS
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
linux=$(cd "$1" && pwd)
mkdir -p "$2"
web=$(cd "$2" && pwd)
jobs=${3:-2}
# emcc's own JavaScript needs Debian's node packages (acorn), which node does not search.
export NODE_PATH=/usr/share/nodejs

sh "$source_dir/tools/windows/fetch_sources.sh" "$web/sources" "$here/SHA256SUMS" allegro4.4 libpng1.6 \
  zlib=1:1.2.13.dfsg-1
sh "$here/build_deps.sh" "$web/sources" "$web/deps" "$jobs"

cmake -S "$source_dir" -B "$web/game" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/emscripten.cmake" \
      -DZIXA_WEB_DEPS="$web/deps/prefix" -DZIXA_WEB_DATA="$linux/data" -DCMAKE_BUILD_TYPE=Release
cmake --build "$web/game" -j "$jobs"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$web/game/CMakeCache.txt")
name="zixa-$version-web"
page="$web/page"
rm -rf "$page.new"
mkdir -p "$page.new"
cp "$source_dir/dist/web/index.html" "$source_dir/dist/web/zixa-page.js" "$source_dir/dist/web/zixa-page.css" \
   "$web/game/zixa.wasm" "$web/game/zixa.data" "$page.new/"
cp "$linux/data/icons/zixa-32.png" "$page.new/zixa-icon.png"
# The sound archive in a package of its own, which the page fetches after the first frame; it
# lands in data/ of the game's working folder, the first place the game looks for a data file.
# (Named from its own folder: the packager writes the name it is given into the loader.)
(cd "$web/game" && python3 /usr/share/emscripten/tools/file_packager.py zixa-sound.data \
  --preload "$linux/data/snd.dat@/zixa/run/data/snd.dat" "$linux/data/snd.dat.manifest@/zixa/run/data/snd.dat.manifest" \
  --js-output=zixa-sound.js >/dev/null)
cp "$web/game/zixa-sound.data" "$page.new/"
# The file packager names a package with a random id; the data's own sum names it here, so
# that the same sources give the same loader.
fixed_uuid() {
  sum=$(sha256sum "$1" | cut -c1-32)
  uuid=$(echo "$sum" | sed 's/^\(.\{8\}\)\(.\{4\}\)\(.\{4\}\)\(.\{4\}\)\(.\{12\}\)$/\1-\2-\3-\4-\5/')
  sed "s/\"package_uuid\": *\"[0-9a-f-]*\"/\"package_uuid\": \"$uuid\"/" "$2" > "$3"
}
fixed_uuid "$web/game/zixa.data" "$web/game/zixa.js" "$page.new/zixa.js"
fixed_uuid "$web/game/zixa-sound.data" "$web/game/zixa-sound.js" "$page.new/zixa-sound.js"
rm -rf "$page"
mv "$page.new" "$page"

epoch=$(sh "$source_dir/tools/windows/source_time.sh" "$source_dir")
stage="$web/stage/$name"
rm -rf "$web/stage"
mkdir -p "$stage"
cp "$page"/* "$stage/"
find "$web/stage" -type f -exec chmod 0644 {} +
find "$web/stage" -exec touch -h -d "@$epoch" {} +
rm -f "$web/$name.zip"
(cd "$web/stage" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -D "$web/$name.zip" -@)
echo "make web: $page/index.html and $web/$name.zip"
