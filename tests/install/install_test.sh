#!/usr/bin/env bash
# The installed game as a player meets it: installed into a temporary prefix, its desktop
# entry valid and its icon in every size, started from another folder by a user who cannot
# write the installation. The demo's game puts its score into the player's
# $XDG_DATA_HOME/zixa/zixa.hi (QUIT, exit 0), the next start shows that table on the score
# screen, ~/.local/share stands in when XDG_DATA_HOME is unset, the player's own
# $XDG_CONFIG_HOME/zixa/zixa.cfg is read over the shipped settings, and a save that fails
# everywhere says so, ends with exit code 1 and leaves the old table whole.
#
#   install_test.sh CMAKE BUILD_DIR APP_ID ICON_SIZE...
#
# As root the player is nobody (setpriv); otherwise the installation is made read-only
# for the user running the test. Exit 77 (skipped) only when the player can write it anyway.
set -u
cmake=$1
build=$2
app_id=$3
shift 3
icon_sizes=("$@")

t=$(mktemp -d)
trap 'chmod -R u+w "$t" 2>/dev/null; rm -rf "$t"' EXIT
chmod 755 "$t"
prefix=$t/prefix
home=$t/home
elsewhere=$t/elsewhere
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$cmake" --install "$build" --prefix "$prefix" >"$t/install.log" 2>&1 || { cat "$t/install.log"; echo "FAIL: cmake --install"; exit 1; }

# What the installation holds.
[ -x "$prefix/bin/zixa" ] || fail "no bin/zixa"
for f in zixa.dat snd.dat zixa.dat.manifest snd.dat.manifest zixa.cfg mask0 mask9; do
  [ -s "$prefix/share/zixa/$f" ] || fail "no share/zixa/$f"
done
desktop=$prefix/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$t/metainfo.log" 2>&1 ||
  fail "appstreamcli rejects $metainfo: $(cat "$t/metainfo.log")"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $app_id.desktop"
[ -s "$prefix/share/man/man6/zixa.6" ] || fail "no share/man/man6/zixa.6"
# The page names the data folder of this installation, not of the configured prefix.
grep -qx "\.I $prefix/share/zixa/" "$prefix/share/man/man6/zixa.6" ||
  fail "the manual page does not name $prefix/share/zixa/: $(grep -A1 '^\.SH FILES' "$prefix/share/man/man6/zixa.6")"
for key in Name Comment Exec Icon; do
  grep -q "^$key=." "$desktop" || fail "the desktop entry has no $key"
done
grep -qx 'Categories=Game;ArcadeGame;' "$desktop" || fail "the desktop entry is not in Game;ArcadeGame;"
for n in "${icon_sizes[@]}"; do
  icon=$prefix/share/icons/hicolor/${n}x${n}/apps/zixa.png
  size=$(identify -format '%wx%h %m' "$icon" 2>/dev/null)
  [ "$size" = "${n}x${n} PNG" ] || fail "$icon is '$size', not a ${n}x${n} PNG"
done

# The player: its own home and a working folder that holds no data/.
mkdir -p "$home" "$elsewhere"
if [ "$(id -u)" -eq 0 ]; then
  chown nobody:nogroup "$home" "$elsewhere"
  as_player() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
  who="nobody"
else
  chmod -R a-w "$prefix"
  as_player() { "$@"; }
  who="$(id -un), the installation read-only"
fi
if ! as_player test -x "$prefix/bin/zixa"; then
  echo "FAIL: the player cannot reach $prefix (is TMPDIR private?)"
  exit 1
fi
if as_player touch "$prefix/bin/zixa.cfg" 2>/dev/null || as_player mkdir "$prefix/bin/data" 2>/dev/null; then
  echo "SKIP: the player can write the installation, so the fall-back cannot be shown"
  exit 77
fi
echo "player: $who"

# Runs the installed game as the player from the other folder: play ENV... -- ARGS...
play() {
  local env=()
  while [ "$1" != "--" ]; do env+=("$1"); shift; done
  shift
  (cd "$elsewhere" && as_player env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" "${env[@]}" "$prefix/bin/zixa" --headless "$@")
}

# 1. The demo's game qualifies; QUIT saves the table in the player's data folder.
xdg=$home/xdg-data
play XDG_DATA_HOME="$xdg" -- --autoplay --trace "$home/demo.txt" >/dev/null 2>"$t/demo.err"
code=$?
[ "$code" -eq 0 ] || fail "the demo ended with exit code $code: $(cat "$t/demo.err")"
table=$xdg/zixa/zixa.hi
[ -s "$table" ] || fail "no table in $table"
[ "$(head -c 4 "$table" 2>/dev/null)" = "slh!" ] || fail "$table is not a packed table"
grep -q "^[0-9]* frame name " "$home/demo.txt" || fail "the demo's score did not reach the name entry"
grep -q "using the installed data folder $prefix/share/zixa/" "$t/demo.err" ||
  fail "standard error does not name the installed data folder: $(cat "$t/demo.err")"
[ ! -e "$prefix/bin/data" ] || fail "the game wrote into the installation"

# 2. The next start reads that table: its score screen differs from the empty table's.
scores_script=$home/scores.script
printf '240 tap DOWN\n242 tap DOWN\n244 tap DOWN\n246 tap ENTER\n' >"$scores_script"
chmod 644 "$scores_script"
mkdir -p "$home/shots" "$home/empty-shots" "$home/empty-data"
[ "$(id -u)" -eq 0 ] && chown -R nobody:nogroup "$home"
play XDG_DATA_HOME="$xdg" -- --script "$scores_script" --frames 260 --trace "$home/scores.txt" \
  --capture "$home/shots" --capture-at 255 2>"$t/scores.err" || fail "the score screen run failed: $(cat "$t/scores.err")"
play XDG_DATA_HOME="$home/empty-data" -- --script "$scores_script" --frames 260 \
  --capture "$home/empty-shots" --capture-at 255 2>/dev/null || fail "the empty-table run failed"
grep -q "^255 frame scores " "$home/scores.txt" || fail "frame 255 is not the score screen"
shot=$home/shots/frame-000255.png
empty=$home/empty-shots/frame-000255.png
[ -s "$shot" ] && [ -s "$empty" ] || fail "no score screen captures"
if [ -s "$shot" ] && [ -s "$empty" ] && cmp -s "$shot" "$empty"; then
  fail "the score screen shows the empty table, not the saved one"
fi

# 3. Without XDG_DATA_HOME the table goes to ~/.local/share/zixa/zixa.hi; started through
#    PATH, the game finds its folders from its own file.
quit_script=$home/quit.script
printf '240 tap DOWN\n242 tap DOWN\n244 tap DOWN\n246 tap DOWN\n248 tap ENTER\n' >"$quit_script"
chmod 644 "$quit_script"
(cd "$elsewhere" && as_player env -u XDG_DATA_HOME HOME="$home" PATH="$prefix/bin:$PATH" \
  zixa --headless --script "$quit_script" --frames 400 2>"$t/quit.err") ||
  fail "QUIT through PATH without XDG_DATA_HOME failed: $(cat "$t/quit.err")"
[ -s "$home/.local/share/zixa/zixa.hi" ] || fail "no table in ~/.local/share/zixa/zixa.hi"

# 3b. The player's own settings, $XDG_CONFIG_HOME/zixa/zixa.cfg, are read over the shipped
#     ones: a value of theirs wins (a bad one is refused naming their file), and a setting
#     given twice there is refused by name.
cfg=$home/xdg-config/zixa
mkdir -p "$cfg"
# The player's file holding $1 ends the game with exit code 1 and a message holding $2.
refused() {
  printf "$1" >"$cfg/zixa.cfg"
  play XDG_CONFIG_HOME="$home/xdg-config" -- --frames 5 2>"$t/cfg.err"
  local code=$?
  [ "$code" -eq 1 ] || fail "the player's settings '$1' ended with exit code $code, not 1"
  grep -qF "$2" "$t/cfg.err" || fail "the message for '$1' does not say '$2': $(cat "$t/cfg.err")"
}
refused '# mine\n[zixa]\nflashes = blink\n' "flashes setting in $cfg/zixa.cfg is \"blink\""
refused '[zixa]\nvolume = 100\nvolume = 20\n' \
  "The setting volume is given twice in the [zixa] section of $cfg/zixa.cfg (lines 2 and 3)"
printf '[zixa]\nflashes = soft\n' >"$cfg/zixa.cfg"
play XDG_CONFIG_HOME="$home/xdg-config" -- --frames 5 2>"$t/cfg.err" || fail "good player's settings were refused: $(cat "$t/cfg.err")"

# 4. A save that fails everywhere: the player's folder is read-only, the installation too.
locked=$t/locked-data
mkdir -p "$locked/zixa"
cp "$table" "$locked/zixa/zixa.hi"
cp "$table" "$t/old.hi"
chmod 755 "$locked" "$locked/zixa"
chmod 666 "$locked/zixa/zixa.hi"   # the file itself could be overwritten: only a new file and a rename keep it whole
[ "$(id -u)" -eq 0 ] || chmod a-w "$locked/zixa"
play XDG_DATA_HOME="$locked" -- --autoplay >/dev/null 2>"$t/locked.err"
code=$?
[ "$code" -eq 1 ] || fail "a save that failed everywhere ended with exit code $code, not 1"
grep -q "could not be saved: $locked/zixa/zixa.hi: [^;]*Permission denied; $prefix/bin/data/zixa.hi: " "$t/locked.err" ||
  fail "the message does not name both files and why: $(cat "$t/locked.err")"
cmp -s "$locked/zixa/zixa.hi" "$t/old.hi" || fail "the old table was changed"
ls "$locked/zixa" | grep -qv '^zixa.hi$' && fail "the failed save left files in $locked/zixa"

[ "$failures" -eq 0 ] || exit 1
echo "PASS: installed, valid desktop entry and icons; the table kept in the player's folder and shown again; a failed save ends with exit code 1"
