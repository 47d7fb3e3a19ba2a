#!/bin/sh
# Writes THIRD-PARTY.txt for the Windows zip: the notices of everything linked into zixa.exe,
# each taken from the very sources or packages the program was built from, so that they
# cannot drift from what is shipped: Allegro 4.4 (giftware) and libpng from their source
# tarballs, zlib from the header of the MinGW package the game links, the MinGW-w64 runtime
# and winpthreads from that package's copyright file; and the GCC runtime's exception.
# Usage: third_party.sh DEPS-SOURCES OUT   (DEPS-SOURCES: the unpacked tarballs of build_deps.sh)
set -eu
src=$1
out=$2
mingw=/usr/x86_64-w64-mingw32
mingw_copyright=/usr/share/doc/mingw-w64-x86-64-dev/copyright
for f in "$src/allegro-4.4.3.1/docs/src/license._tx" "$src/libpng-1.6.39/LICENSE" "$mingw/include/zlib.h" \
         "$mingw_copyright"; do
  [ -f "$f" ] || { echo "third_party.sh: $f is missing" >&2; exit 1; }
done

# The text of a Debian copyright file's "License: NAME" paragraph (the first that holds
# one), as plain text: one space less at the start of each line, "." lines empty.
license_text() {
  awk -v name="$2" '
    found && /^[^ \t]/ { exit }
    found { sub(/^ /, ""); if ($0 == ".") $0 = ""; print; next }
    tolower($0) == tolower("License: " name) { getline first; if (first ~ /^ /) { found = 1; sub(/^ /, "", first); print first } }
  ' "$1"
}
# A paragraph of lines from the one matching FROM up to the one matching TO, both included.
lines_between() { awk -v from="$2" -v to="$3" '$0 ~ from { on = 1 } on { print } on && $0 ~ to { exit }' "$1"; }

heading() { printf '\n\n%s\n%s\n\n' "$1" "$(echo "$1" | sed 's/./=/g')"; }

{
  echo "zixa.exe is linked with the libraries below. Their notices follow, as their"
  echo "authors ask. The game's own licence is in LICENSE.txt."
  heading "Allegro 4.4.3.1 (the game library)"
  # The giftware terms, without the documentation's markup.
  sed -n '/^The giftware license/,$p' "$src/allegro-4.4.3.1/docs/src/license._tx" | grep -v '^@' | sed 's/^   //'
  heading "libpng 1.6.39 (PNG pictures)"
  cat "$src/libpng-1.6.39/LICENSE"
  heading "zlib (compression)"
  # The notice at the top of zlib.h, up to the authors' addresses.
  lines_between "$mingw/include/zlib.h" "^  version" "madler@" | sed 's/^  //'
  heading "MinGW-w64 runtime"
  echo "Copyright (c) 2009-2016 the mingw-w64 project"
  echo
  license_text "$mingw_copyright" ZPL-2.1
  echo
  echo "Parts of the runtime are in the public domain or under the terms listed in"
  echo "the mingw-w64 project's COPYING.MinGW-w64-runtime."
  heading "winpthreads (threads, part of MinGW-w64)"
  echo "Copyright (c) 2011-2016 the mingw-w64 project"
  echo
  license_text "$mingw_copyright" expat
  echo
  echo "pthread.h and pthread_compat.h: Copyright (c) 2010 Lockless Inc."
  echo
  license_text "$mingw_copyright" BSD-3-clause-Lockless
  heading "GCC runtime libraries (libgcc, libstdc++)"
  echo "libgcc and libstdc++, linked into zixa.exe, are under the GNU General Public License,"
  echo "version 3 or later, with version 3.1 of the GCC Runtime Library Exception, which lets"
  echo "them be linked into a program under any licence:"
  echo "https://www.gnu.org/licenses/gcc-exception-3.1.html"
} > "$out.new"
mv "$out.new" "$out"
