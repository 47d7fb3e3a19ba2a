#!/bin/sh
# Cross-builds libpng and Allegro 4.4 (with its loadpng addon) as static Windows libraries
# into DEPS/prefix, once: a stamp holding the sums of the sources, the patch and this script
# says the folder is up to date, so later runs only check it.
# Usage: build_deps.sh SOURCES DEPS JOBS
set -eu
here=$(cd "$(dirname "$0")" && pwd)
toolchain="$here/../../cmake/mingw-w64-x86_64.cmake"
patch_file="$here/allegro-4.4.3.1-win64.patch"
sources=$(cd "$1" && pwd)
mkdir -p "$2"
deps=$(cd "$2" && pwd)
jobs=${3:-2}
prefix="$deps/prefix"

stamp_text=$(cat "$here/SHA256SUMS" "$patch_file" "$0" "$toolchain" "$here/../logged.sh" | sha256sum)
if [ -f "$deps/stamp" ] && [ "$(cat "$deps/stamp")" = "$stamp_text" ] &&
   [ -f "$prefix/lib/liballeg.a" ] && [ -f "$prefix/lib/libloadpng.a" ] && [ -f "$prefix/lib/libpng16.a" ]; then
  exit 0
fi
rm -rf "$deps/src" "$deps/build" "$prefix" "$deps/stamp"
mkdir -p "$deps/src" "$deps/build"

# Runs a step with its output in LOG; shows the end of LOG when the step fails.
. "$here/../logged.sh"

# Configures SOURCE in BUILD for static libraries without debug information, built for the
# game's release, with the options that follow (each path one argument, spaces and all).
configure() {
  src=$1
  build=$2
  shift 2
  logged "$log" cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DZIXA_WINDOWS_DEPS="$prefix" \
         -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
}

tar -xzf "$sources/libpng1.6_1.6.39.orig.tar.gz" -C "$deps/src"
log="$deps/build/libpng.log"
configure "$deps/src/libpng-1.6.39" "$deps/build/libpng" \
          -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF
logged "$log" cmake --build "$deps/build/libpng" -j "$jobs"
logged "$log" cmake --install "$deps/build/libpng"

tar -xzf "$sources/allegro4.4_4.4.3.1.orig.tar.gz" -C "$deps/src"
patch -d "$deps/src/allegro-4.4.3.1" -p1 --quiet < "$patch_file"
log="$deps/build/allegro.log"
configure "$deps/src/allegro-4.4.3.1" "$deps/build/allegro" \
          -DSHARED=OFF -DWANT_ALLEGROGL=OFF -DWANT_LOGG=OFF -DWANT_JPGALLEG=OFF -DWANT_LOADPNG=ON \
          -DWANT_EXAMPLES=OFF -DWANT_TOOLS=OFF -DWANT_TESTS=OFF -DWANT_DOCS=OFF
logged "$log" cmake --build "$deps/build/allegro" -j "$jobs"
logged "$log" cmake --install "$deps/build/allegro"

for lib in liballeg.a libloadpng.a libpng16.a; do
  if [ ! -f "$prefix/lib/$lib" ]; then
    echo "build_deps.sh: $lib was not built (see the logs in $deps/build)" >&2
    exit 1
  fi
done
echo "$stamp_text" > "$deps/stamp"
