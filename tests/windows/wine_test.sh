#!/usr/bin/env bash
# The Windows game from its zip, under Wine (64-bit, its own prefix in the Windows build):
# the zip's files carry the time of the sources and zixa.exe's header no link time;
# --version; the headless demo (--autoplay) and the replay of its recording give traces and
# a recording byte-identical to the Linux game's in the same folder; a missing archive ends
# it with exit code 1 and the message; without a data folder beside it the table goes to
# %APPDATA%\zixa\; live under Xvfb, the default settings take the desktop-size full screen,
# a start-up failure shows its message in a box, the window titled ZIXA shows exactly the menu frames the
# game draws headless, Down four times and Enter (QUIT) reach it and end it with exit code 0
# and the high-score table saved over the old one.
# Usage: wine_test.sh LINUX-BUILD WINDOWS-BUILD   (ZIXA_WINE_SHOT=FILE.png keeps the grab)
set -u
linux=$(cd "$1" && pwd)
win=$(cd "$2" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
for tool in wine wineboot wineserver unzip zipinfo od Xvfb xdotool xdpyinfo import convert compare; do
  command -v "$tool" >/dev/null || { echo "the Wine test needs $tool (make test-windows installs it)"; exit 1; }
done
zip=$(ls "$win"/zixa-*-win64.zip 2>/dev/null | head -n 1)
[ -n "$zip" ] || { echo "no zip in $win (make windows makes it)"; exit 1; }
name=$(basename "$zip" .zip)

export WINEPREFIX="$win/wine-prefix" WINEDEBUG=-all
# No Mono or Gecko: the game needs neither, and the prefix is made without asking for them.
export WINEDLLOVERRIDES="mscoree,mshtml="
t="$win/wine-test"
rm -rf "$t"
mkdir -p "$t/home"
xvfb=""
cleanup() {
  wineserver -k 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in "$t"/*.err; do [ -s "$f" ] && sed "s|^|  $(basename "$f"): |" "$f" | tail -n 20; done
  exit 1
}
pass() { echo "ok: $*"; }

# The zip unpacked twice: the Windows game, and the Linux game beside the same data.
unzip -q "$zip" -d "$t/windows" || fail "cannot unpack $zip"
unzip -q "$zip" -d "$t/linux"
w="$t/windows/$name"
l="$t/linux/$name"
ln -s "$linux/zixa" "$l/zixa"
for f in zixa.exe zixa.cfg README.txt data/zixa.dat data/snd.dat data/zixa.dat.manifest data/snd.dat.manifest \
         data/mask0 data/mask9; do
  [ -f "$w/$f" ] || fail "the zip has no $name/$f"
done

# --- The zip is reproducible: every entry carries the time of the sources (within the 2 s
# of a zip's clock, which keeps UTC here) and fixed permissions, and zixa.exe's header holds
# no link time (its TimeDateStamp, 4 bytes at 8 past the PE signature, is 0).
source_time=$(sh "$source_dir/tools/windows/source_time.sh" "$source_dir") || fail "no time for the sources"
entries=0
while read -r mode _ _ _ _ _ stamp path; do
  case $mode in -*) ;; *) continue ;; esac
  entries=$((entries + 1))
  entry_time=$(TZ=UTC date -d "${stamp:0:4}-${stamp:4:2}-${stamp:6:2} ${stamp:9:2}:${stamp:11:2}:${stamp:13:2}" +%s)
  off=$((entry_time - source_time))
  [ "$off" -ge -1 ] && [ "$off" -le 1 ] ||
    fail "$path in the zip carries $stamp, not the time of the sources ($(TZ=UTC date -d "@$source_time" +%Y%m%d.%H%M%S))"
  want=-rw-r--r--
  [ "$path" = "$name/zixa.exe" ] && want=-rwxr-xr-x
  [ "$mode" = "$want" ] || fail "$path in the zip has the permissions $mode, not $want"
done < <(zipinfo -T "$zip")
[ "$entries" -ge 17 ] || fail "zipinfo listed $entries files of the zip, not 17 or more"
byte() { od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '; }
le32() { echo $(($(byte "$1" "$2") + 256 * $(byte "$1" $(($2 + 1))) + 65536 * $(byte "$1" $(($2 + 2))) +
                 16777216 * $(byte "$1" $(($2 + 3))))); }
pe=$(le32 "$w/zixa.exe" 60)
[ "$(od -An -c -j "$pe" -N4 "$w/zixa.exe" | tr -d ' ')" = 'PE\0\0' ] || fail "zixa.exe has no PE signature at $pe"
stamp=$(le32 "$w/zixa.exe" $((pe + 8)))
[ "$stamp" = 0 ] || fail "zixa.exe's header holds the link time $stamp ($(date -u -d "@$stamp")), not 0"
pass "reproducible zip: $entries files at $(TZ=UTC date -d "@$source_time" '+%F %T') UTC, zixa.exe's TimeDateStamp 0"
# Scores of earlier runs stay out of the way: the player's folders are fresh ones.
export HOME="$t/home" XDG_DATA_HOME="$t/home/.local/share"

# Runs the Windows game in $w without a display (at most 120 s): wexe NAME ARGS...; the
# exit code in $rc, the output in $t/NAME.out and $t/NAME.err.
wexe() {
  local n=$1; shift
  (cd "$w" && DISPLAY="" timeout 120 wine zixa.exe "$@" >"$t/$n.out" 2>"$t/$n.err"); rc=$?
}
lexe() {
  local n=$1; shift
  (cd "$l" && DISPLAY="" timeout 120 ./zixa "$@" >"$t/$n.out" 2>"$t/$n.err"); rc=$?
}

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  DISPLAY="" wineboot -i >"$t/wineboot.err" 2>&1 || fail "wineboot cannot make the prefix $WINEPREFIX"
  wineserver -w
fi
appdata_zixa=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Roaming 2>/dev/null | head -n 1)/zixa
rm -rf "$appdata_zixa"

# --- --version
wexe version --version
[ "$rc" = 0 ] || fail "zixa.exe --version: exit code $rc"
lexe version-linux --version
# Text on the console ends its lines the Windows way.
[ "$(tr -d '\r' <"$t/version.out")" = "$(cat "$t/version-linux.out")" ] ||
  fail "zixa.exe --version says '$(cat "$t/version.out")', the Linux game '$(cat "$t/version-linux.out")'"
pass "--version: $(tr -d '\r' <"$t/version.out")"

# --- The demo and its replay, frame for frame as on Linux.
# Frames of the title, the street and the boss stage are captured as well.
shots=200,400,2000,9000,20000,28000
wexe demo --headless --autoplay --trace demo.trace --record demo.rec --capture shots --capture-at $shots
[ "$rc" = 0 ] || fail "the headless demo under Wine: exit code $rc"
lexe demo-linux --headless --autoplay --trace demo-linux.trace --record demo-linux.rec --capture shots \
     --capture-at $shots
[ "$rc" = 0 ] || fail "the headless demo on Linux: exit code $rc"
grep -q ' frame boss ' "$w/demo.trace" || fail "the demo under Wine never reached the boss stage"
grep -q $'\r' "$w/demo.trace" "$w/demo.rec" && fail "the trace or the recording holds carriage returns"
cmp "$w/demo.trace" "$l/demo-linux.trace" || fail "the demo's trace under Wine differs from Linux's"
cmp "$w/demo.rec" "$l/demo-linux.rec" || fail "the demo's recording under Wine differs from Linux's"
[ -f "$w/data/zixa.hi" ] || fail "the demo's QUIT saved no high-score table beside zixa.exe"
cmp "$w/data/zixa.hi" "$l/data/zixa.hi" || fail "the demo's high-score table under Wine differs from Linux's"
for n in ${shots//,/ }; do
  f=shots/frame-$(printf %06d "$n").png
  [ -f "$w/$f" ] || fail "the demo under Wine did not capture $f"
  cmp -s "$w/$f" "$l/$f" || fail "the demo's $f under Wine differs from Linux's"
done
pass "demo: $(grep -c ' frame ' "$w/demo.trace") frames, trace, recording, table and captures equal to Linux's"

rm -f "$w/data/zixa.hi" "$l/data/zixa.hi"
wexe replay --headless --script demo.rec --trace replay.trace
[ "$rc" = 0 ] || fail "the replay under Wine: exit code $rc"
lexe replay-linux --headless --script demo-linux.rec --trace replay-linux.trace
cmp "$w/replay.trace" "$l/replay-linux.trace" || fail "the replay's trace under Wine differs from Linux's"
cmp "$w/replay.trace" "$w/demo.trace" || fail "the replay's trace under Wine differs from the demo's"
cmp "$w/data/zixa.hi" "$l/data/zixa.hi" || fail "the replay's high-score table under Wine differs from Linux's"
pass "replay: the same trace"

# --- A program folder that cannot take the table (no data\ beside zixa.exe): the table
# goes to %APPDATA%\zixa\, made on the way.
mkdir -p "$t/bare"
cp "$w/zixa.exe" "$w/zixa.cfg" "$t/bare/"
(cd "$w" && DISPLAY="" timeout 120 wine "$t/bare/zixa.exe" --headless --script demo.rec >"$t/appdata.out" \
   2>"$t/appdata.err"); rc=$?
[ "$rc" = 0 ] || fail "the replay with its table in %APPDATA%: exit code $rc"
[ -f "$appdata_zixa/zixa.hi" ] || fail "the replay's QUIT saved no table in %APPDATA%\\zixa\\"
cmp "$appdata_zixa/zixa.hi" "$l/data/zixa.hi" || fail "the table in %APPDATA% differs from Linux's"
[ -e "$t/bare/data" ] && fail "a data folder was made beside zixa.exe"
pass "scores in %APPDATA%\\zixa\\zixa.hi when the program's folder has no data\\"

# --- Started from another folder, the game takes the data folder beside zixa.exe.
(cd "$t" && DISPLAY="" timeout 120 wine "$w/zixa.exe" --headless --frames 5 >"$t/elsewhere.out" 2>"$t/elsewhere.err"); rc=$?
[ "$rc" = 0 ] || fail "zixa.exe started from another folder: exit code $rc"
grep -q "using the installed data folder .*$name.data" "$t/elsewhere.err" ||
  fail "zixa.exe started from another folder did not say it took the data folder beside it"
pass "started from another folder: the data beside zixa.exe"

# --- A missing archive: exit code 1 and a message naming it.
mv "$w/data/snd.dat" "$t/snd.dat"
wexe missing --headless --frames 10
mv "$t/snd.dat" "$w/data/snd.dat"
[ "$rc" = 1 ] || fail "without data/snd.dat zixa.exe gave exit code $rc, not 1"
grep -q "Cannot find the asset archive data/snd.dat" "$t/missing.err" ||
  fail "without data/snd.dat zixa.exe did not say so: $(head -c 300 "$t/missing.err")"
pass "missing archive: exit code 1, '$(head -n 1 "$t/missing.err" | cut -c 1-60)...'"

# --- Live under Xvfb. A run without a display leaves a wineserver that knows no display.
wineserver -w
display=""
for n in $(seq 141 190); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free X display number"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$t/xvfb.err" 2>&1 &
xvfb=$!
for _ in $(seq 1 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display
cat > "$t/home/.asoundrc" <<ASOUND
pcm.!default { type file; slave.pcm "null"; file "$t/sound.raw"; format "raw" }
ASOUND

# Starts zixa.exe in $w live (at most 120 s) with the options given; its process in $game.
start_live() {
  local n=$1; shift
  (cd "$w" && exec timeout 120 wine zixa.exe "$@" >"$t/$n.out" 2>"$t/$n.err") &
  game=$!
}
# Waits up to 20 s for $game to end: its exit code in $rc.
wait_live() {
  for _ in $(seq 1 200); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game" 2>/dev/null && fail "$1"
  wait "$game"
  rc=$?
}

# --- The default settings: full screen at the desktop's size.
start_live fullscreen --frames 100
wait_live "zixa.exe in full screen did not end after --frames 100"
[ "$rc" = 0 ] || fail "zixa.exe in full screen: exit code $rc"
grep -q "display: full screen 1280x1024 32-bit, picture at 4x" "$t/fullscreen.err" ||
  fail "zixa.exe did not take the desktop-size full screen: $(grep display: "$t/fullscreen.err")"
pass "full screen: $(grep -o 'display: .*' "$t/fullscreen.err")"

# --- A start-up failure live: the message in a box, which Return closes (exit code 1).
mv "$w/data/snd.dat" "$t/snd.dat"
start_live box --windowed --scale 2
box=""
for _ in $(seq 1 300); do
  for id in $(xdotool search --name '^ZIXA$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    [ "$WIDTH" -lt 640 ] && [ "$HEIGHT" -gt 20 ] && box=$id
  done
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || { mv "$t/snd.dat" "$w/data/snd.dat"; fail "no message box titled ZIXA appeared without data/snd.dat"; }
sleep 0.5
xdotool windowfocus "$box" 2>/dev/null
xdotool key Return
wait_live "Return did not close the message box"
mv "$t/snd.dat" "$w/data/snd.dat"
[ "$rc" = 1 ] || fail "after the message box zixa.exe gave exit code $rc, not 1"
grep -q "Cannot find the asset archive data/snd.dat" "$t/box.err" || fail "the live failure did not say why"
pass "live start-up failure: a message box ($WIDTH x $HEIGHT) closed by Return, exit code 1"

# The replay's table stays: QUIT replaces it.
cp "$w/data/zixa.hi" "$t/table-before"
start_live live --windowed --scale 2 --trace live.trace
win_id=""
for _ in $(seq 1 300); do
  win_id=$(xdotool search --name '^ZIXA$' 2>/dev/null | head -n 1)
  [ -n "$win_id" ] && break
  kill -0 "$game" 2>/dev/null || fail "zixa.exe ended before its window appeared"
  sleep 0.1
done
[ -n "$win_id" ] || fail "no window titled ZIXA appeared"
for _ in $(seq 1 200); do grep -q "display: window 640x480" "$t/live.err" && break; sleep 0.1; done
grep -q "display: window 640x480" "$t/live.err" || fail "zixa.exe did not say it took a 640x480 window"
# Waits for the menu, with the pointer kept off the window.
xdotool mousemove 0 0
for _ in $(seq 1 300); do
  awk '$2 == "frame" && $3 == "menu" { found = 1 } END { exit !found }' "$w/live.trace" 2>/dev/null && break
  sleep 0.1
done
sleep 1
# The frame on the screen was presented between these two.
last_shown() { awk '$2 == "frame" { n = $1 } END { print n + 0 }' "$w/live.trace"; }
before=$(last_shown)
import -window root "$t/live.png" 2>/dev/null || fail "cannot grab the screen"
shown=$(last_shown)
[ -n "${ZIXA_WINE_SHOT:-}" ] && cp "$t/live.png" "$ZIXA_WINE_SHOT"
eval "$(xdotool getwindowgeometry --shell "$win_id")"
[ "$WIDTH"x"$HEIGHT" = 640x480 ] || fail "the window is ${WIDTH}x$HEIGHT, not 640x480"
convert "$t/live.png" -crop "640x480+$X+$Y" +repage -sample 320x240 "$t/window.png"

# The same frames drawn headless (no input either way): one of them is what the window shows.
first=$((before > 2 ? before - 2 : 1))
[ "$((shown - first))" -lt 60 ] || first=$((shown - 60))
frames=$(seq -s, "$first" "$((shown + 2))")
wexe frames --headless --frames "$((shown + 2))" --capture "$t/frames" --capture-at "$frames"
[ "$rc" = 0 ] || fail "the headless capture of frames $frames: exit code $rc"
best=""
for f in "$t"/frames/frame-*.png; do
  d=$(compare -metric AE "$t/window.png" "$f" null: 2>&1)
  if [ -z "$best" ] || [ "${d%%[^0-9]*}" -lt "$best" ]; then best=${d%%[^0-9]*}; fi
done
[ "$best" = 0 ] || fail "the window does not show a menu frame of the game (closest: $best pixels differ)"
pass "live: the window ZIXA ($WIDTH x $HEIGHT) shows the menu frame for frame (frame $shown presented)"

xdotool windowfocus "$win_id" 2>/dev/null
press() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; sleep 0.15; }
for _ in 1 2 3 4; do press Down; done
for _ in $(seq 1 30); do
  cursor=$(awk '$2 == "frame" { c = $13 } END { print c }' "$w/live.trace")
  [ "$cursor" = cursor=5 ] && break
  sleep 0.1
done
[ "$cursor" = cursor=5 ] || fail "after Down four times the menu's $cursor, not cursor=5"
press Return
wait_live "QUIT did not end zixa.exe"
[ "$rc" = 0 ] || fail "QUIT ended zixa.exe with exit code $rc"
[ "$(tail -n 1 "$w/live.trace" | cut -d' ' -f2-)" = "exit 0" ] || fail "the live trace does not end with exit 0"
cmp -s "$w/data/zixa.hi" "$t/table-before" || fail "QUIT did not save the same high-score table over data/zixa.hi"
[ -e "$w/data/zixa.hi.new" ] && fail "QUIT left data/zixa.hi.new behind"
pass "live: Down x4 and Enter reached the menu (cursor=5), QUIT: exit code 0, data/zixa.hi replaced"
echo "PASS: the Windows game under Wine"
