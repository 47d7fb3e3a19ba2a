#!/usr/bin/env bash
# The Debian packages as a sponsor and a player meet them. The source package is there (the
# .dsc, the orig tarball of the project's tracked files without debian/, the Debian
# tarball), its build ran the headless tests and the nocheck profile leaves them out; lintian
# finds no error or warning in the source or either binary; zixa-data (Architecture: all)
# holds the archives, manifests and masks, zixa the program, and depends on zixa-data of its
# own version; each holds exactly the files a Debian game has; the metainfo and desktop entry
# validate. Then both are installed with apt-get (as a player would; apt checks that the
# Depends resolve), the game is played by a user who cannot write the installation from a
# folder holding a bad data/ (it reads only its own data; the table goes to $XDG_DATA_HOME
# and nowhere else; a missing HOME is not made), the settings in /etc/zixa are a conffile
# the game reads with the player's own over them, the autopkgtest passes (autopkgtest ...
# -- null), and both are purged with nothing left.
#
#   deb_test.sh DEB_BUILD VERSION SOURCE_DIR
#
# Needs root (or sudo) and refuses to run where zixa is installed already, so that it
# never removes a player's own installation.
set -u
out=$(realpath "$1")
version=$2
source_dir=$(realpath "$3")
upstream=${version%-*}
arch=$(dpkg --print-architecture)
deb=$out/zixa_${version}_$arch.deb
data_deb=$out/zixa-data_${version}_all.deb
dsc=$out/zixa_$version.dsc
orig=$out/zixa_$upstream.orig.tar.xz
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
t=$(mktemp -d)
chmod 755 "$t"
installed=""
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -n "$@"; fi; }
# apt (and the autopkgtest's apt, through APT_CONFIG) waits for another apt on the machine.
printf 'DPkg::Lock::Timeout "600";\n' >"$t/apt.conf"
apt() { as_root env DEBIAN_FRONTEND=noninteractive APT_CONFIG="$t/apt.conf" apt-get "$@"; }
# The packages dpkg knows of (installed, or their conffiles left).
known_packages() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' zixa zixa-data 2>/dev/null | awk '$1 !~ /^.n/ { print $2 }'; }
cleanup() {
  [ -n "$installed" ] && [ -n "$(known_packages)" ] && apt purge -y $(known_packages) >/dev/null 2>&1
  rm -rf "$t"
}
trap cleanup EXIT

# --- The source package and the binaries beside it.
for f in "$dsc" "$orig" "$out/zixa_$version.debian.tar.xz" "$deb" "$data_deb"; do
  [ -s "$f" ] || { echo "FAIL: no $f"; exit 1; }
done
project=$(sed -n 's/^project(zixa VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ "$upstream" = "$project" ] || fail "the package's version $version is not the project's $project"
grep -qx 'Binary: zixa, zixa-data' "$dsc" || fail "the .dsc does not build zixa and zixa-data: $(grep '^Binary' "$dsc")"
# The orig tarball: the tracked files, none of debian/, under zixa-VERSION/.
tar -tJf "$orig" | grep -v '/$' | sort >"$t/orig.txt"
if git -C "$source_dir" rev-parse >/dev/null 2>&1; then
  git -C "$source_dir" ls-files | grep -v '^debian/' | sed "s|^|zixa-$upstream/|" | sort >"$t/tracked.txt"
  diff -u "$t/tracked.txt" "$t/orig.txt" >"$t/orig.diff" ||
    fail "the orig tarball is not the tracked files without debian/ (- tracked, + in the tarball):
$(head -20 "$t/orig.diff")"
fi
grep -q "^zixa-$upstream/debian/" "$t/orig.txt" && fail "the orig tarball holds debian/"

# The build ran the headless tests; the nocheck profile builds without them.
grep -qE '^100% tests passed, 0 tests failed out of [1-9]' "$out/build.log" ||
  fail "the package build ran no tests: $(grep -E 'tests (passed|failed)' "$out/build.log")"
rules() { (cd "$out/zixa-$upstream" && env "$@" make -s -n -f debian/rules override_dh_auto_configure override_dh_auto_test); }
rules DEB_BUILD_PROFILES= DEB_BUILD_OPTIONS= >"$t/rules-check.txt" 2>&1
grep -q 'ZIXA_TESTS=ON' "$t/rules-check.txt" && grep -q 'dh_auto_test' "$t/rules-check.txt" ||
  fail "debian/rules does not build and run the tests: $(cat "$t/rules-check.txt")"
rules DEB_BUILD_PROFILES=nocheck DEB_BUILD_OPTIONS= >"$t/rules-nocheck.txt" 2>&1
grep -q 'ZIXA_TESTS=OFF' "$t/rules-nocheck.txt" && ! grep -q 'dh_auto_test' "$t/rules-nocheck.txt" ||
  fail "debian/rules builds or runs the tests with the nocheck profile: $(cat "$t/rules-nocheck.txt")"
# The tests' build-depends are left out by the nocheck profile, and only they.
build_deps() {  # PROFILE...
  perl -MDpkg::Deps -e 'my $d = deps_parse($ARGV[0], build_dep => 1, reduce_profiles => 1,
    build_profiles => [@ARGV[1 .. $#ARGV]]); print join("\n", map { $_->{package} } $d->get_deps()), "\n"' \
    "$(sed -n 's/^Build-Depends: //p' "$dsc")" "$@" | sort
}
build_deps >"$t/deps.txt"
build_deps nocheck >"$t/deps-nocheck.txt"
[ "$(comm -23 "$t/deps.txt" "$t/deps-nocheck.txt" | tr '\n' ' ')" = "libbenchmark-dev libgtest-dev man-db " ] ||
  fail "the nocheck profile does not leave out just the tests' build-depends: $(comm -23 "$t/deps.txt" "$t/deps-nocheck.txt" | tr '\n' ' ')"

# The packages' fields.
[ "$(dpkg-deb -f "$data_deb" Architecture)" = all ] || fail "zixa-data is not Architecture: all"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "zixa is not Architecture: $arch"
for d in "$deb" "$data_deb"; do
  [ "$(dpkg-deb -f "$d" Section)" = games ] || fail "$(basename "$d") is not in section games"
  [ "$(dpkg-deb -f "$d" Version)" = "$version" ] || fail "$(basename "$d") is not version $version"
done
dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//' | grep -qx "zixa-data (= $version)" ||
  fail "zixa does not depend on zixa-data (= $version): $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -f "$deb" Depends | grep -q 'liballegro4.4' || fail "Depends does not name Allegro: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb --ctrl-tarfile "$deb" | tar -xOf - ./conffiles >"$t/conffiles.txt" 2>/dev/null
[ "$(cat "$t/conffiles.txt")" = /etc/zixa/zixa.cfg ] || fail "zixa's conffiles are not /etc/zixa/zixa.cfg: $(cat "$t/conffiles.txt")"

# Lintian on the source and both binaries (the .changes names them all): errors and warnings
# fail; info and pedantic tags are shown.
changes=$out/zixa_${version}_$arch.changes
lintian --fail-on error,warning --display-info --pedantic --display-experimental "$changes" \
  >"$t/lintian.txt" 2>&1
code=$?
echo "lintian:"; sed 's/^/  /' "$t/lintian.txt"
[ "$code" -eq 0 ] || fail "lintian failed (exit code $code)"
grep -qE '^[EW]: ' "$t/lintian.txt" && fail "lintian reports errors or warnings"
for f in "zixa_$version.dsc" "zixa_${version}_$arch.deb" "zixa-data_${version}_all.deb"; do
  grep -q " $f\$" "$changes" || fail "the .changes lintian checked does not name $f"
done

# The files, as the Debian Games Team's layout has them.
program_files=(
  ./etc/zixa/zixa.cfg
  ./usr/games/zixa
  ./usr/share/applications/io.github.zixa.zixa.desktop
  ./usr/share/doc/zixa/changelog.Debian.gz
  ./usr/share/doc/zixa/copyright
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
data_files=(
  ./usr/share/doc/zixa-data/changelog.Debian.gz
  ./usr/share/doc/zixa-data/copyright
  ./usr/share/games/zixa/mask0 ./usr/share/games/zixa/mask1 ./usr/share/games/zixa/mask2
  ./usr/share/games/zixa/mask3 ./usr/share/games/zixa/mask4 ./usr/share/games/zixa/mask5
  ./usr/share/games/zixa/mask6 ./usr/share/games/zixa/mask7 ./usr/share/games/zixa/mask8
  ./usr/share/games/zixa/mask9
  ./usr/share/games/zixa/snd.dat ./usr/share/games/zixa/snd.dat.manifest
  ./usr/share/games/zixa/zixa.dat ./usr/share/games/zixa/zixa.dat.manifest
  ./usr/share/lintian/overrides/zixa-data
)
check_files() {  # PACKAGE.deb NAME EXPECTED...
  local d=$1 name=$2
  shift 2
  dpkg-deb -c "$d" >"$t/$name-contents.txt"
  echo "files of $name:"; sed 's/^/  /' "$t/$name-contents.txt"
  awk '$1 !~ /^d/ { print $6 }' "$t/$name-contents.txt" | sort >"$t/$name-files.txt"
  printf '%s\n' "$@" | sort >"$t/$name-expected.txt"
  diff -u "$t/$name-expected.txt" "$t/$name-files.txt" >"$t/$name-files.diff" ||
    fail "the files of $name differ (- expected, + in the package):
$(cat "$t/$name-files.diff")"
}
check_files "$deb" zixa "${program_files[@]}"
check_files "$data_deb" zixa-data "${data_files[@]}"
grep -q '^-rwxr-xr-x root/root .* \./usr/games/zixa$' "$t/zixa-contents.txt" || fail "/usr/games/zixa is not an executable of root's"

dpkg-deb -x "$deb" "$t/unpacked"
appstreamcli validate --no-net "$t/unpacked/usr/share/metainfo/io.github.zixa.zixa.metainfo.xml" >"$t/as.txt" 2>&1 ||
  fail "appstreamcli rejects the metainfo: $(cat "$t/as.txt")"
# Every screenshot it shows is one of the project's pictures (under docs/ of its web home), of
# the size it states and at least the 624 x 351 software centres ask for.
homepage=$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' "$t/unpacked/usr/share/metainfo/io.github.zixa.zixa.metainfo.xml")
shots=0
while read -r w h url; do
  shots=$((shots + 1))
  file=$source_dir/${url#"$homepage"}
  size=$(identify -format '%wx%h' "$file" 2>/dev/null)
  [ "$size" = "${w}x$h" ] || fail "the screenshot $url is '$size' in the project, not ${w}x$h"
  [ "$w" -ge 624 ] && [ "$h" -ge 351 ] || fail "the screenshot $url is smaller than 624 x 351"
done < <(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">\(.*\)</image>.*|\1 \2 \3|p' \
  "$t/unpacked/usr/share/metainfo/io.github.zixa.zixa.metainfo.xml")
[ "$(grep -c '<image' "$t/unpacked/usr/share/metainfo/io.github.zixa.zixa.metainfo.xml")" -eq "$shots" ] && [ "$shots" -gt 0 ] ||
  fail "the metainfo has screenshots without their size"
desktop-file-validate "$t/unpacked/usr/share/applications/io.github.zixa.zixa.desktop" ||
  fail "desktop-file-validate rejects the desktop entry"

# --- Installed with apt-get, played, purged.
for p in zixa zixa-data; do
  if dpkg-query -W -f='${Status}' $p 2>/dev/null | grep -q 'ok installed'; then
    echo "FAIL: $p is installed on this machine already; this test installs and purges it"
    exit 1
  fi
done
as_root true 2>/dev/null || { echo "FAIL: installing the package needs root or sudo"; exit 1; }
installed=yes
apt install -y "$deb" "$data_deb" >"$t/apt.txt" 2>&1 || fail "apt-get install failed: $(tail -5 "$t/apt.txt")"
[ -x /usr/games/zixa ] || fail "no /usr/games/zixa after installing"
man -w zixa 2>/dev/null | grep -qx /usr/share/man/man6/zixa.6.gz || fail "man does not find zixa(6)"
LC_ALL=C MANWIDTH=80 man zixa 2>"$t/man.err" | grep -q '^OPTIONS' || fail "man zixa shows no OPTIONS"
LC_ALL=C MANWIDTH=200 man zixa 2>/dev/null | grep -q '^ *\(/usr/share/games/zixa/\|/etc/zixa/zixa.cfg\)$' ||
  fail "man zixa does not name the package's data folder and settings"

# The player: nobody, from a folder of its own holding a bad data/, with a home of its own.
home=$t/home
elsewhere=$home/elsewhere
mkdir -p "$elsewhere/data"
for f in zixa.dat zixa.dat.manifest snd.dat snd.dat.manifest mask0; do echo "not the game's $f" >"$elsewhere/data/$f"; done
(cd "$elsewhere" && find . -type f | sort) >"$t/elsewhere-before.txt"
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:nogroup "$home"
  as_player() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
else
  as_player() { "$@"; }
fi
as_player test -w /usr/share/games/zixa && fail "the player can write /usr/share/games/zixa"
play() {  # ERR_FILE ARG...
  local err=$1
  shift
  (cd "$elsewhere" && as_player env -i HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    PATH=/usr/games:/usr/bin:/bin zixa --headless "$@" >/dev/null 2>"$err")
}
play "$t/demo.err" --autoplay
code=$?
[ "$code" -eq 0 ] || fail "the installed game's demo (a bad data/ in its working folder) ended with exit code $code: $(cat "$t/demo.err")"
grep -q "using the installed data folder /usr/share/games/zixa/" "$t/demo.err" ||
  fail "the game does not name its data folder: $(cat "$t/demo.err")"
[ "$(head -c 4 "$home/data/zixa/zixa.hi" 2>/dev/null)" = "slh!" ] || fail "no table in \$XDG_DATA_HOME/zixa/zixa.hi"
(cd "$elsewhere" && find . -type f | sort) | diff -u "$t/elsewhere-before.txt" - >"$t/elsewhere.diff" ||
  fail "the game wrote into the folder it was started from: $(cat "$t/elsewhere.diff")"
[ -e /usr/games/data ] && fail "the game made /usr/games/data"

# Where the player's folder cannot take the table, the game names no other place (never one
# beside /usr/games/zixa).
rm -rf "$home/data" && as_player touch "$home/data"
play "$t/nosave.err" --autoplay
grep -q "could not be saved: $home/data/zixa/zixa.hi" "$t/nosave.err" ||
  fail "an unwritable \$XDG_DATA_HOME is not named: $(cat "$t/nosave.err")"
grep -q '/usr/games' "$t/nosave.err" && fail "the game tried a score place beside the program: $(cat "$t/nosave.err")"
rm -f "$home/data"

# A missing HOME is not made, by the player nor by root (as with HOME=/nonexistent).
for who in as_player as_root; do
  missing=$home/missing-home-of-$who
  (cd "$elsewhere" && $who env -i HOME="$missing" PATH=/usr/games:/usr/bin:/bin zixa --headless --autoplay \
    >/dev/null 2>"$t/nohome.err")
  [ -e "$missing" ] && fail "the game run $who made the missing HOME $missing: $(cat "$t/nohome.err")"
done

# The settings: /etc/zixa/zixa.cfg is read (a bad value there is named), the player's own
# file over it wins, and the administrator's change survives a reinstall.
as_root sed -i 's/^scale = .*/scale = 2abc/' /etc/zixa/zixa.cfg
play "$t/etc.err" --frames 5
code=$?
[ "$code" -eq 1 ] && grep -q '/etc/zixa/zixa.cfg' "$t/etc.err" ||
  fail "a bad scale in /etc/zixa/zixa.cfg is not refused naming it (exit $code): $(cat "$t/etc.err")"
as_player mkdir -p "$home/config/zixa" && printf '[zixa]\nscale = 2\n' | as_player tee "$home/config/zixa/zixa.cfg" >/dev/null
play "$t/player.err" --frames 5
code=$?
[ "$code" -eq 0 ] || fail "the player's scale = 2 does not win over /etc/zixa/zixa.cfg (exit $code): $(cat "$t/player.err")"
apt install -y --reinstall "$deb" >"$t/reinstall.txt" 2>&1 || fail "apt-get install --reinstall failed: $(tail -5 "$t/reinstall.txt")"
grep -q '^scale = 2abc$' /etc/zixa/zixa.cfg || fail "a reinstall did not keep the administrator's /etc/zixa/zixa.cfg"
as_root cp "$t/unpacked/etc/zixa/zixa.cfg" /etc/zixa/zixa.cfg

# The package's own test, as a Debian test runner plays it: the installed game headless.
(cd "$t" && as_root env APT_CONFIG="$t/apt.conf" autopkgtest "$dsc" "$deb" "$data_deb" -- null) >"$t/autopkgtest.txt" 2>&1 ||
  fail "the autopkgtest fails: $(tail -20 "$t/autopkgtest.txt")"
grep -m1 -E '^play-headless +(PASS|FAIL)' "$t/autopkgtest.txt" | sed 's/^/autopkgtest: /'
grep -qE '^play-headless +PASS' "$t/autopkgtest.txt" || fail "the autopkgtest play-headless did not pass"

# --- Purged: no file of either package, no folder of their own, nothing in dpkg's records.
[ "$(known_packages | tr '\n' ' ')" = "zixa zixa-data " ] || fail "zixa and zixa-data are not both installed before the purge"
apt purge -y $(known_packages) >"$t/purge.txt" 2>&1 || fail "apt-get purge failed: $(tail -5 "$t/purge.txt")"
installed=""
for p in zixa zixa-data; do
  dpkg-query -W -f='${Status}' $p 2>/dev/null | grep -q 'installed' && fail "dpkg still lists $p after the purge"
  ls /var/lib/dpkg/info/$p.* /var/lib/dpkg/info/$p:* >/dev/null 2>&1 && fail "dpkg's records of $p are left"
done
for f in "${program_files[@]}" "${data_files[@]}" ./etc/zixa ./usr/share/games/zixa ./usr/share/doc/zixa ./usr/share/doc/zixa-data; do
  [ -e "${f#.}" ] && fail "${f#.} is left after the purge"
done

[ "$failures" -eq 0 ] || exit 1
echo "PASS: the source package and both binaries lintian clean, the tests in the build, the files of zixa and zixa-data;"
echo "      installed, played by nobody beside a bad data/, the /etc conffile, the autopkgtest; purged"
