#!/usr/bin/env bash
# The manual page renders with `man -l` without a warning, and its OPTIONS are --help's:
# every option row (name, value and meaning) is in the page, and the page has no other.
#
#   manual_test.sh GAME PAGE
set -u
game=$1
page=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT

# Wide enough that no paragraph wraps; plain ASCII.
LC_ALL=C MANWIDTH=250 man --warnings -l "$page" >"$t/page.txt" 2>"$t/warnings.txt" || fail "man -l $page failed"
[ -s "$t/warnings.txt" ] && fail "man -l warns: $(cat "$t/warnings.txt")"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS SETTINGS FILES "EXIT STATUS"; do
  grep -qx "$section" "$t/page.txt" || fail "the page has no $section section"
done
# The OPTIONS section: tagged paragraphs, the tag at 7 columns, its text at 14 (or after a
# short tag on the same line).
awk '/^OPTIONS$/ { on = 1; next } /^[A-Z]/ { on = 0 } on' "$t/page.txt" >"$t/options.txt"

"$game" --help >"$t/help.txt" || fail "--help failed"
# --help: "  NAME [VALUE]" padded to 24 columns, then the meaning.
rows=0
while IFS= read -r line; do
  case $line in "  -"*) ;; *) continue ;; esac
  rows=$((rows + 1))
  tag=$(printf '%s' "${line:2:24}" | sed 's/ *$//')
  meaning=${line:27}
  grep -qE "^       $(printf '%s' "$tag" | sed 's/[.]/\\./g')( |$)" "$t/options.txt" || fail "the page has no option '$tag'"
  grep -qF -- "$meaning" "$t/options.txt" || fail "the page does not say of $tag: '$meaning'"
done <"$t/help.txt"
[ "$rows" -gt 0 ] || fail "--help lists no options"
in_page=$(grep -cE '^       -' "$t/options.txt")
[ "$in_page" -eq "$rows" ] || fail "the page lists $in_page options, --help $rows"

[ "$failures" -eq 0 ] || exit 1
echo "PASS: the manual page renders without warnings and lists --help's $rows options"
