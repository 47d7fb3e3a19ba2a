#!/usr/bin/env bash
# The time of the sources that every file of the Windows zip carries (source_time.sh):
# SOURCE_DATE_EPOCH over all else, then the last commit of the tree's own git checkout, then
# the newest entry of debian/changelog (in any time zone); nothing to go by, or a
# SOURCE_DATE_EPOCH that is not a number, is an error.
# Usage: source_time_test.sh
set -eu
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
tool="$source_dir/tools/windows/source_time.sh"
command -v git >/dev/null || { echo "the source time's test needs git (make test-windows installs it)"; exit 1; }
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT

# Two entries, the newest first.
changelog() {
  mkdir -p "$1/debian"
  cat > "$1/debian/changelog" <<CHANGES
zixa (1.0.1-1) unstable; urgency=medium

  * Newer.

 -- A Packager <packager@example.org>  $2

zixa (1.0.0-1) unstable; urgency=medium

  * Older.

 -- A Packager <packager@example.org>  Mon, 01 Jun 2020 12:00:00 +0000
CHANGES
}
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
export GIT_AUTHOR_NAME=dev GIT_AUTHOR_EMAIL=dev@example.org GIT_COMMITTER_NAME=dev GIT_COMMITTER_EMAIL=dev@example.org
# A checkout whose last commit is not its changelog's date; a tarball; the same in another
# time zone; a tarball unpacked inside the checkout; a tree with neither.
changelog "$t/git" "Tue, 02 Jan 2024 03:04:05 +0000"
git -C "$t/git" init -q
git -C "$t/git" add debian
GIT_AUTHOR_DATE="@1500000000 +0000" GIT_COMMITTER_DATE="@1600000000 +0200" git -C "$t/git" commit -q -m first
changelog "$t/tarball" "Tue, 02 Jan 2024 03:04:05 +0000"
changelog "$t/tarball-zone" "Tue, 02 Jan 2024 05:04:05 +0200"
changelog "$t/git/tarball" "Tue, 02 Jan 2024 03:04:05 +0000"
mkdir -p "$t/bare"

failures=0
# tree          SOURCE_DATE_EPOCH  the time (or fail)
while read -r tree epoch want; do
  [ -z "$tree" ] && continue
  if [ "$epoch" = - ]; then
    got=$(env -u SOURCE_DATE_EPOCH sh "$tool" "$t/$tree" 2>"$t/err") || got=fail
  else
    got=$(SOURCE_DATE_EPOCH=$epoch sh "$tool" "$t/$tree" 2>"$t/err") || got=fail
  fi
  if [ "$got" != "$want" ]; then
    echo "FAIL: $tree with SOURCE_DATE_EPOCH=$epoch: $got, not $want $(head -c 200 "$t/err")"
    failures=$((failures + 1))
  fi
  if [ "$got" = fail ] && [ ! -s "$t/err" ]; then
    echo "FAIL: $tree with SOURCE_DATE_EPOCH=$epoch failed without saying why"
    failures=$((failures + 1))
  fi
done <<'CASES'
git             -           1600000000
git             1700000000  1700000000
git             0           0
tarball         -           1704164645
tarball-zone    -           1704164645
git/tarball     -           1704164645
tarball         1700000000  1700000000
bare            -           fail
bare            1700000000  1700000000
tarball         12x         fail
tarball         -5          fail
CASES
[ "$failures" = 0 ] || exit 1
echo "PASS: the time of the sources from SOURCE_DATE_EPOCH, the last commit or debian/changelog"
