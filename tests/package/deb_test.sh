#!/usr/bin/env bash
# The Debian package as a player meets it. Lintian finds no error or warning; the package
# holds exactly the files a Debian game has; its metainfo and desktop entry validate. Then
# it is installed on this machine with apt-get (as a player would; apt checks that its
# Depends resolve), played from another folder by a user who cannot write the installation
# (the score kept in $XDG_DATA_HOME), and purged with nothing left.
#
#   deb_test.sh PACKAGE.deb SOURCE_DIR
#
# Needs root (or sudo) and refuses to run where zixa is installed already, so that it
# never removes a player's own installation.
set -u
deb=$(realpath "$1")
source_dir=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
t=$(mktemp -d)
chmod 755 "$t"
installed=""
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -n "$@"; fi; }
cleanup() {
  [ -n "$installed" ] && as_root apt-get purge -y zixa >/dev/null 2>&1
  rm -rf "$t"
}
trap cleanup EXIT

# --- The package file.
[ -s "$deb" ] || { echo "FAIL: no package $deb"; exit 1; }
version=$(dpkg-deb -f "$deb" Version)
project=$(sed -n 's/^project(zixa VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ "${version%-*}" = "$project" ] || fail "the package's version $version is not the project's $project"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"
dpkg-deb -f "$deb" Depends | grep -q 'liballegro4.4' || fail "Depends does not name Allegro: $(dpkg-deb -f "$deb" Depends)"

# Lintian: errors and warnings fail; info and pedantic tags are shown.
lintian --display-info --pedantic --display-experimental --show-overrides "$deb" >"$t/lintian.txt" 2>&1
echo "lintian:"; sed 's/^/  /' "$t/lintian.txt"
grep -qE '^[EW]: ' "$t/lintian.txt" && fail "lintian reports errors or warnings"

# The files, as the Debian Games Team's layout has them.
expected=(
  ./usr/games/zixa
  ./usr/share/applications/io.github.zixa.zixa.desktop
  ./usr/share/doc/zixa/changelog.Debian.gz
  ./usr/share/doc/zixa/copyright
  ./usr/share/games/zixa/mask0 ./usr/share/games/zixa/mask1 ./usr/share/games/zixa/mask2
  ./usr/share/games/zixa/mask3 ./usr/share/games/zixa/mask4 ./usr/share/games/zixa/mask5
  ./usr/share/games/zixa/mask6 ./usr/share/games/zixa/mask7 ./usr/share/games/zixa/mask8
  ./usr/share/games/zixa/mask9
  ./usr/share/games/zixa/snd.dat ./usr/share/games/zixa/snd.dat.manifest
  ./usr/share/games/zixa/zixa.cfg
  ./usr/share/games/zixa/zixa.dat ./usr/share/games/zixa/zixa.dat.manifest
  ./usr/share/icons/hicolor/128x128/apps/zixa.png
  ./usr/share/icons/hicolor/16x16/apps/zixa.png
  ./usr/share/icons/hicolor/256x256/apps/zixa.png
  ./usr/share/icons/hicolor/32x32/apps/zixa.png
  ./usr/share/icons/hicolor/48x48/apps/zixa.png
  ./usr/share/icons/hicolor/64x64/apps/zixa.png
  ./usr/share/lintian/overrides/zixa
  ./usr/share/man/man6/zixa.6.gz
  ./usr/share/metainfo/io.github.zixa.zixa.metainfo.xml
)
dpkg-deb -c "$deb" >"$t/contents.txt"
echo "files:"; sed 's/^/  /' "$t/contents.txt"
awk '$1 !~ /^d/ { print $6 }' "$t/contents.txt" | sort >"$t/files.txt"
printf '%s\n' "${expected[@]}" | sort >"$t/expected.txt"
diff -u "$t/expected.txt" "$t/files.txt" >"$t/files.diff" || fail "the package's files differ (- expected, + in the package):
$(cat "$t/files.diff")"
grep -q '^-rwxr-xr-x root/root .* \./usr/games/zixa$' "$t/contents.txt" || fail "/usr/games/zixa is not an executable of root's"

dpkg-deb -x "$deb" "$t/unpacked"
appstreamcli validate --no-net "$t/unpacked/usr/share/metainfo/io.github.zixa.zixa.metainfo.xml" >"$t/as.txt" 2>&1 ||
  fail "appstreamcli rejects the metainfo: $(cat "$t/as.txt")"
desktop-file-validate "$t/unpacked/usr/share/applications/io.github.zixa.zixa.desktop" ||
  fail "desktop-file-validate rejects the desktop entry"

# --- Installed with apt-get, played, purged.
if dpkg-query -W -f='${Status}' zixa 2>/dev/null | grep -q 'ok installed'; then
  echo "FAIL: zixa is installed on this machine already; this test installs and purges it"
  exit 1
fi
as_root true 2>/dev/null || { echo "FAIL: installing the package needs root or sudo"; exit 1; }
installed=yes
as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y "$deb" >"$t/apt.txt" 2>&1 ||
  fail "apt-get install failed: $(tail -5 "$t/apt.txt")"
[ -x /usr/games/zixa ] || fail "no /usr/games/zixa after installing"
man -w zixa 2>/dev/null | grep -qx /usr/share/man/man6/zixa.6.gz || fail "man does not find zixa(6)"
LC_ALL=C MANWIDTH=80 man zixa 2>"$t/man.err" | grep -q '^OPTIONS' || fail "man zixa shows no OPTIONS"

# The player: nobody, from a folder of its own, with a home of its own.
home=$t/home
mkdir -p "$home/elsewhere"
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:nogroup "$home"
  as_player() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
else
  as_player() { "$@"; }
fi
as_player test -w /usr/share/games/zixa && fail "the player can write /usr/share/games/zixa"
(cd "$home/elsewhere" && as_player env -i HOME="$home" XDG_DATA_HOME="$home/data" PATH=/usr/games:/usr/bin:/bin \
  zixa --headless --autoplay >/dev/null 2>"$t/demo.err")
code=$?
[ "$code" -eq 0 ] || fail "the installed game's demo ended with exit code $code: $(cat "$t/demo.err")"
grep -q "using the installed data folder /usr/share/games/zixa/" "$t/demo.err" ||
  fail "the game does not name its data folder: $(cat "$t/demo.err")"
[ "$(head -c 4 "$home/data/zixa/zixa.hi" 2>/dev/null)" = "slh!" ] || fail "no table in \$XDG_DATA_HOME/zixa/zixa.hi"
[ -z "$(ls -A "$home/elsewhere")" ] || fail "the game wrote into the folder it was started from"

# --- Purged: no file of the package, no folder of its own, nothing in dpkg's records.
as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 purge -y zixa >"$t/purge.txt" 2>&1 ||
  fail "apt-get purge failed: $(tail -5 "$t/purge.txt")"
installed=""
dpkg-query -W -f='${Status}' zixa 2>/dev/null | grep -q 'installed' && fail "dpkg still lists zixa after the purge"
for f in "${expected[@]}" ./usr/share/games/zixa ./usr/share/doc/zixa; do
  [ -e "${f#.}" ] && fail "${f#.} is left after the purge"
done
ls /var/lib/dpkg/info/zixa.* >/dev/null 2>&1 && fail "dpkg's records of zixa are left: $(ls /var/lib/dpkg/info/zixa.*)"

[ "$failures" -eq 0 ] || exit 1
echo "PASS: lintian clean, the Debian game's files, valid metainfo; installed, played by nobody, purged"
