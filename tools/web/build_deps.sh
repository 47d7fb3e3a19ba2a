#!/bin/sh
# Builds zlib, libpng, Allegro 4.4 (unpatched, as its Unix port with no X11, sound system,
# modules or assembler: only its "none" system driver; the page's drivers are the game's own)
# and Allegro's loadpng addon with emcc, as static libraries into DEPS/prefix, once: a stamp
# holding the sums of the sources and of the build's own files says the folder is up to date.
# Usage: build_deps.sh SOURCES DEPS JOBS
set -eu
here=$(cd "$(dirname "$0")" && pwd)
toolchain="$here/../../cmake/emscripten.cmake"
allegro_cache="$here/../../cmake/web-allegro-cache.cmake"
sources=$(cd "$1" && pwd)
mkdir -p "$2"
deps=$(cd "$2" && pwd)
jobs=${3:-2}
prefix="$deps/prefix"
export NODE_PATH=/usr/share/nodejs

stamp_text=$(cat "$here/SHA256SUMS" "$0" "$toolchain" "$allegro_cache" "$here/../logged.sh" | sha256sum)
if [ -f "$deps/stamp" ] && [ "$(cat "$deps/stamp")" = "$stamp_text" ]; then
  exit 0
fi
rm -rf "$deps/src" "$deps/build" "$prefix" "$deps/stamp"
mkdir -p "$deps/src" "$deps/build" "$prefix/lib" "$prefix/include"

. "$here/../logged.sh"

# Compiles the C files named into an archive: build_archive LOG LIB.a INCLUDES FILE...
build_archive() {
  log=$1 lib=$2 includes=$3
  shift 3
  objects=""
  for c in "$@"; do
    o="$deps/build/$(basename "$lib" .a)-$(basename "$c" .c).o"
    # shellcheck disable=SC2086
    logged "$log" emcc -O2 $includes -c "$c" -o "$o"
    objects="$objects $o"
  done
  # shellcheck disable=SC2086
  logged "$log" emar rcs "$prefix/lib/$lib" $objects
}

tar -xjf "$sources/zlib_1.2.13.dfsg.orig.tar.bz2" -C "$deps/src"
z="$deps/src/zlib-1.2.13.dfsg"
build_archive "$deps/build/zlib.log" libz.a "-I$z -DZ_HAVE_UNISTD_H" "$z"/adler32.c "$z"/compress.c "$z"/crc32.c "$z"/deflate.c \
  "$z"/gzclose.c "$z"/gzlib.c "$z"/gzread.c "$z"/gzwrite.c "$z"/infback.c "$z"/inffast.c "$z"/inflate.c \
  "$z"/inftrees.c "$z"/trees.c "$z"/uncompr.c "$z"/zutil.c
cp "$z/zlib.h" "$z/zconf.h" "$prefix/include/"

tar -xzf "$sources/libpng1.6_1.6.39.orig.tar.gz" -C "$deps/src"
p="$deps/src/libpng-1.6.39"
cp "$p/scripts/pnglibconf.h.prebuilt" "$p/pnglibconf.h"
build_archive "$deps/build/libpng.log" libpng16.a "-I$p -I$prefix/include" "$p"/png.c "$p"/pngerror.c \
  "$p"/pngget.c "$p"/pngmem.c "$p"/pngpread.c "$p"/pngread.c "$p"/pngrio.c "$p"/pngrtran.c "$p"/pngrutil.c \
  "$p"/pngset.c "$p"/pngtrans.c "$p"/pngwio.c "$p"/pngwrite.c "$p"/pngwtran.c "$p"/pngwutil.c
cp "$p/png.h" "$p/pngconf.h" "$p/pnglibconf.h" "$prefix/include/"

tar -xzf "$sources/allegro4.4_4.4.3.1.orig.tar.gz" -C "$deps/src"
a="$deps/src/allegro-4.4.3.1"
log="$deps/build/allegro.log"
# The answers of the configure checks come from the cache file: its try-compiles would take
# minutes under emcc.
logged "$log" cmake -C "$allegro_cache" -S "$a" -B "$deps/build/allegro" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DSHARED=OFF \
  -DWANT_X11=OFF -DWANT_ALSA=OFF -DWANT_OSS=OFF -DWANT_JACK=OFF -DWANT_SGIAUDIO=OFF -DWANT_MODULES=OFF \
  -DWANT_LINUX_CONSOLE=OFF -DWANT_LINUX_VGA=OFF -DWANT_LINUX_FBCON=OFF -DWANT_LINUX_SVGALIB=OFF \
  -DWANT_ALLEGROGL=OFF -DWANT_LOGG=OFF -DWANT_JPGALLEG=OFF -DWANT_LOADPNG=OFF \
  -DWANT_EXAMPLES=OFF -DWANT_TOOLS=OFF -DWANT_TESTS=OFF -DWANT_DOCS=OFF -DRT_LIBRARY=-lc
logged "$log" cmake --build "$deps/build/allegro" -j "$jobs"
logged "$log" cmake --install "$deps/build/allegro"

l="$a/addons/loadpng"
build_archive "$deps/build/loadpng.log" libloadpng.a "-I$prefix/include" "$l"/loadpng.c "$l"/savepng.c "$l"/regpng.c
cp "$l/loadpng.h" "$prefix/include/"

for lib in libz.a libpng16.a liballeg.a libloadpng.a; do
  if [ ! -f "$prefix/lib/$lib" ]; then
    echo "build_deps.sh: $lib was not built (see the logs in $deps/build)" >&2
    exit 1
  fi
done
echo "$stamp_text" > "$deps/stamp"
