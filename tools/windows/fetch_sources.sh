#!/bin/sh
# Fetches the original source tarballs of Allegro 4.4 and libpng (or other packages) from
# Debian's source packages into DIR and checks them against SHA256SUMS. The machine's apt configuration is
# left as it is: a sources list of deb-src lines for the archives and suites the machine
# already uses is written into DIR and handed to apt-get through options, together with its
# own lists and cache folders.
# Usage: fetch_sources.sh DIR [SUMS PACKAGE...]
#   (by default the Windows build's: SHA256SUMS beside this script, allegro4.4 and libpng1.6;
#   a PACKAGE may name its version, as zlib=1:1.2.13.dfsg-1)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
dir=$1
sums=${2:-$here/SHA256SUMS}
shift
[ $# -gt 0 ] && shift
packages=${*:-allegro4.4 libpng1.6}
mkdir -p "$dir"
cd "$dir"

if sha256sum --quiet -c "$sums" >/dev/null 2>&1; then
  exit 0
fi

# deb-src lines from the machine's deb822 .sources files and its one-line sources.list.
apt_etc=/etc/apt
{
  for f in "$apt_etc"/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush() {
        if (types ~ /deb/ && uris != "" && suites != "") {
          nu = split(uris, u, " "); ns = split(suites, s, " ")
          for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++)
            printf "deb-src %s%s %s %s\n", (key != "" ? "[signed-by=" key "] " : ""), u[i], s[j], comps
        }
        types = uris = suites = comps = key = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      { line = $0; sub(/^[^:]*:[ \t]*/, "", line) }
      tolower($1) == "types:" { types = line }
      tolower($1) == "uris:" { uris = line }
      tolower($1) == "suites:" { suites = line }
      tolower($1) == "components:" { comps = line }
      tolower($1) == "signed-by:" { key = line }
      END { flush() }
    ' "$f"
  done
  for f in "$apt_etc"/sources.list "$apt_etc"/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[ \t]*deb[ \t]/deb-src /p' "$f"
  done
} | sort -u > sources.list

if [ ! -s sources.list ]; then
  echo "fetch_sources.sh: no Debian archive found in $apt_etc/sources.list*" >&2
  exit 1
fi

mkdir -p apt/lists/partial apt/cache/archives/partial
set -- -o Dir::Etc::SourceList="$PWD/sources.list" -o Dir::Etc::SourceParts=/dev/null \
       -o Dir::State::Lists="$PWD/apt/lists" -o Dir::Cache="$PWD/apt/cache" \
       -o APT::Sandbox::User=root -o Debug::NoLocking=1
apt-get "$@" -q update
# Only the original tarballs are used: a package's own Debian files may be missing from
# the archive (apt-get then fails after fetching the rest), so the check below decides.
for package in $packages; do
  apt-get "$@" -q --download-only source "$package" || true
done
if ! sha256sum -c "$sums"; then
  echo "fetch_sources.sh: the source tarballs in $dir do not match $sums" >&2
  exit 1
fi
