#!/bin/sh
# Prints the time of the sources in DIR, in seconds since 1970 (UTC): the time every file of
# the Windows zip carries, so that the same sources give the same zip.
#   1. SOURCE_DATE_EPOCH, when it is set (the convention of reproducible builds);
#   2. else the time of the last commit, when DIR is the top of a git checkout;
#   3. else the date of the newest entry of DIR/debian/changelog (a tarball without .git).
# Usage: source_time.sh DIR
set -eu
dir=$(cd "$1" && pwd -P)

if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  case $SOURCE_DATE_EPOCH in
    *[!0-9]*) echo "SOURCE_DATE_EPOCH is '$SOURCE_DATE_EPOCH', not a number of seconds" >&2; exit 1 ;;
  esac
  echo "$SOURCE_DATE_EPOCH"
  exit 0
fi

# Only DIR's own checkout: a tarball unpacked inside another checkout is not that one's commit.
if command -v git >/dev/null 2>&1 &&
   top=$(git -C "$dir" rev-parse --show-toplevel 2>/dev/null) &&
   [ "$(cd "$top" && pwd -P)" = "$dir" ] &&
   t=$(git -C "$dir" log -1 --format=%ct 2>/dev/null) && [ -n "$t" ]; then
  echo "$t"
  exit 0
fi

# The first trailer line: " -- NAME <MAIL>  DAY, DD MON YYYY HH:MM:SS +ZZZZ".
if [ -f "$dir/debian/changelog" ]; then
  stamp=$(sed -n 's/^ -- .*>  *//p' "$dir/debian/changelog" | head -n 1)
  if [ -n "$stamp" ] && t=$(date -u -d "$stamp" +%s 2>/dev/null); then
    echo "$t"
    exit 0
  fi
fi
echo "no time for the sources in $dir: set SOURCE_DATE_EPOCH, or build from a git checkout or a tree with debian/changelog" >&2
exit 1
