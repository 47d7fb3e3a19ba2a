#!/usr/bin/env bash
# The Windows game from its zip, under Wine (64-bit, its own prefix in the Windows build):
# the zip's files carry the time of the sources and zixa.exe's header no link time;
# --version; the headless demo (--autoplay) and the replay of its recording give traces and
# a recording byte-identical to the Linux game's in the same folder; a missing archive ends
# it with exit code 1 and the message; without a data folder beside it the table goes to
# %APPDATA%\zixa\; live under Xvfb, the default settings take the desktop-size full screen,
# a start-up failure, a bad option and a damaged collision mask show their message in a box, the window
# titled ZIXA shows exactly the menu frames the
# game draws headless, Down four times and Enter (QUIT) reach it and end it with exit code 0
# and the high-score table saved over the old one.
# Usage: wine_test.sh LINUX-BUILD WINDOWS-BUILD   (ZIXA_WINE_SHOT=FILE.png keeps the grab)
set -u
linux=$(cd "$1" && pwd)
win=$(cd "$2" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
for tool in wine wineboot wineserver unzip zipinfo od strings sha256sum x86_64-w64-mingw32-objdump Xvfb xdotool \
            xdpyinfo import convert compare openbox xmessage; do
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
  [ -n "${other_app:-}" ] && kill "$other_app" 2>/dev/null
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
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
for f in zixa.exe zixa.cfg README.txt LICENSE.txt THIRD-PARTY.txt data/zixa.dat data/snd.dat data/zixa.dat.manifest data/snd.dat.manifest \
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
[ "$entries" -ge 19 ] || fail "zipinfo listed $entries files of the zip, not 19 or more"
byte() { od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '; }
le32() { echo $(($(byte "$1" "$2") + 256 * $(byte "$1" $(($2 + 1))) + 65536 * $(byte "$1" $(($2 + 2))) +
                 16777216 * $(byte "$1" $(($2 + 3))))); }
pe=$(le32 "$w/zixa.exe" 60)
[ "$(od -An -c -j "$pe" -N4 "$w/zixa.exe" | tr -d ' ')" = 'PE\0\0' ] || fail "zixa.exe has no PE signature at $pe"
stamp=$(le32 "$w/zixa.exe" $((pe + 8)))
[ "$stamp" = 0 ] || fail "zixa.exe's header holds the link time $stamp ($(date -u -d "@$stamp")), not 0"
pass "reproducible zip: $entries files at $(TZ=UTC date -d "@$source_time" '+%F %T') UTC, zixa.exe's TimeDateStamp 0"

# --- What the release carries: the sum beside the zip, the licence and every linked
# library's notice; zixa.exe with the millisecond timer, its manifest and its version.
[ -f "$zip.sha256" ] || fail "no $name.zip.sha256 beside the zip"
(cd "$win" && sha256sum --quiet -c "$name.zip.sha256") || fail "$name.zip.sha256 does not match the zip"
cmp -s "$w/LICENSE.txt" "$source_dir/LICENSE" || fail "LICENSE.txt in the zip is not the project's LICENSE"
for notice in "Allegro is gift-ware" "PNG Reference Library License" "Jean-loup Gailly and Mark Adler" \
              "the mingw-w64 project" "Lockless Inc." "GCC Runtime Library Exception"; do
  grep -qF "$notice" "$w/THIRD-PARTY.txt" || fail "THIRD-PARTY.txt has no '$notice'"
done
imports=$(x86_64-w64-mingw32-objdump -p "$w/zixa.exe")
for f in timeBeginPeriod timeEndPeriod; do
  grep -qw "$f" <<<"$imports" || fail "zixa.exe does not import $f"
done
for m in 'UTF-8</activeCodePage>' 'true/pm</dpiAware>' 'PerMonitorV2, PerMonitor</dpiAwareness>' \
         '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a'; do
  grep -qaF "$m" "$w/zixa.exe" || fail "zixa.exe's manifest has no $m"
done
version=${name#zixa-}
version=${version%-win64}
strings -el "$w/zixa.exe" | grep -qx "$version" || fail "zixa.exe's version information has no version $version"
strings -el "$w/zixa.exe" | grep -q "MIT License" || fail "zixa.exe's version information names no licence"
pass "release: $name.zip.sha256 matches, LICENSE.txt and THIRD-PARTY.txt, timeBeginPeriod, manifest, version $version"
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
# The player's table is in %APPDATA%\zixa\, also when the game's folder can be written.
[ -f "$appdata_zixa/zixa.hi" ] || fail "the demo's QUIT saved no high-score table in %APPDATA%\\zixa\\"
[ -e "$w/data/zixa.hi" ] && fail "the demo's QUIT saved a table beside zixa.exe, not in %APPDATA%"
cmp "$appdata_zixa/zixa.hi" "$l/data/zixa.hi" || fail "the demo's high-score table under Wine differs from Linux's"
for n in ${shots//,/ }; do
  f=shots/frame-$(printf %06d "$n").png
  [ -f "$w/$f" ] || fail "the demo under Wine did not capture $f"
  cmp -s "$w/$f" "$l/$f" || fail "the demo's $f under Wine differs from Linux's"
done
pass "demo: $(grep -c ' frame ' "$w/demo.trace") frames, trace, recording, table and captures equal to Linux's"

rm -f "$appdata_zixa/zixa.hi" "$l/data/zixa.hi"
wexe replay --headless --script demo.rec --trace replay.trace
[ "$rc" = 0 ] || fail "the replay under Wine: exit code $rc"
lexe replay-linux --headless --script demo-linux.rec --trace replay-linux.trace
cmp "$w/replay.trace" "$l/replay-linux.trace" || fail "the replay's trace under Wine differs from Linux's"
cmp "$w/replay.trace" "$w/demo.trace" || fail "the replay's trace under Wine differs from the demo's"
cmp "$appdata_zixa/zixa.hi" "$l/data/zixa.hi" || fail "the replay's high-score table under Wine differs from Linux's"
pass "replay: the same trace"

# --- A folder named in other alphabets (the ANSI file calls take it through the manifest's
# UTF-8 code page): the replay from there, the same trace, the table in %APPDATA%.
other="$t/Игры 游戏/$name"
mkdir -p "$other"
cp -r "$w/zixa.exe" "$w/zixa.cfg" "$w/data" "$w/demo.rec" "$other/"
rm -f "$appdata_zixa/zixa.hi"
(cd "$other" && DISPLAY="" timeout 120 wine zixa.exe --headless --script demo.rec --trace replay.trace \
   >"$t/alphabets.out" 2>"$t/alphabets.err"); rc=$?
[ "$rc" = 0 ] || fail "the replay from a folder named 'Игры 游戏': exit code $rc"
cmp "$other/replay.trace" "$w/demo.trace" || fail "the replay from 'Игры 游戏' gives another trace"
cmp "$appdata_zixa/zixa.hi" "$l/data/zixa.hi" || fail "the replay from 'Игры 游戏' left no table in %APPDATA%"
pass "a folder named 'Игры 游戏': exit code 0, the same trace, the table in %APPDATA%\\zixa\\"

# --- A table beside the game (where earlier versions kept it) is taken over once: QUIT
# saves it into %APPDATA%, and from then on that one is the table.
# The menu's QUIT, chosen as a player does: Down four times and Enter.
printf '400 tap DOWN\n410 tap DOWN\n420 tap DOWN\n430 tap DOWN\n440 tap ENTER\n' >"$w/quit.rec"
rm -f "$appdata_zixa/zixa.hi"
cp "$l/data/zixa.hi" "$w/data/zixa.hi"
wexe takeover --headless --script quit.rec
[ "$rc" = 0 ] || fail "QUIT with a table beside the game: exit code $rc"
cmp -s "$appdata_zixa/zixa.hi" "$l/data/zixa.hi" || fail "the table beside the game was not taken over into %APPDATA%"
rm -f "$w/data/zixa.hi"
wexe takeover-again --headless --script quit.rec
cmp -s "$appdata_zixa/zixa.hi" "$l/data/zixa.hi" || fail "without the table beside the game the one in %APPDATA% was lost"
[ -e "$w/data/zixa.hi" ] && fail "QUIT wrote a table beside the game again"
pass "the table beside the game taken over into %APPDATA%\\zixa\\ once"

# --- A program folder that cannot take the table (no data\ beside zixa.exe): the table
# goes to %APPDATA%\zixa\, made on the way.
mkdir -p "$t/bare"
rm -f "$appdata_zixa/zixa.hi"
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
grep -q "unzip the whole zip again" "$t/missing.err" || fail "without data/snd.dat zixa.exe did not say to unzip again"
grep -q "make build" "$t/missing.err" && fail "the zip's game gave a developer's advice: $(cat "$t/missing.err")"

# --- A damaged archive (one byte changed): exit code 1, a message a player can act on.
cp "$w/data/zixa.dat" "$t/zixa.dat"
printf 'X' | dd of="$w/data/zixa.dat" bs=1 seek=4000 conv=notrunc 2>/dev/null
wexe damaged --headless --frames 10
cp "$t/zixa.dat" "$w/data/zixa.dat"
[ "$rc" = 1 ] || fail "with a damaged data/zixa.dat zixa.exe gave exit code $rc, not 1"
grep -q "data/zixa.dat: it is damaged (CRC-32 .*unzip the whole zip again" "$t/damaged.err" ||
  fail "a damaged data/zixa.dat did not say to unzip the zip again: $(head -c 300 "$t/damaged.err")"
grep -q "make build" "$t/damaged.err" && fail "the zip's game gave a developer's advice: $(cat "$t/damaged.err")"
pass "damaged archive: exit code 1, '...$(grep -o 'it is damaged.*' "$t/damaged.err" | cut -c 1-40)...: unzip the whole zip again'"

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

# Waits up to 30 s for a message box titled ZIXA (smaller than the game's window): its
# id in $box ("" when none came), its size in $WIDTH and $HEIGHT.
find_box() {
  box=""
  for _ in $(seq 1 300); do
    for id in $(xdotool search --name '^ZIXA$' 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$id")"
      [ "$WIDTH" -lt 640 ] && [ "$HEIGHT" -gt 20 ] && box=$id
    done
    [ -n "$box" ] && return
    kill -0 "$game" 2>/dev/null || return
    sleep 0.1
  done
}
close_box() {
  sleep 0.5
  xdotool windowfocus "$box" 2>/dev/null
  xdotool key Return
  wait_live "Return did not close the message box"
}

# --- A start-up failure live: the message in a box, which Return closes (exit code 1).
mv "$w/data/snd.dat" "$t/snd.dat"
start_live box --windowed --scale 2
find_box
[ -n "$box" ] || { mv "$t/snd.dat" "$w/data/snd.dat"; fail "no message box titled ZIXA appeared without data/snd.dat"; }
close_box
mv "$t/snd.dat" "$w/data/snd.dat"
[ "$rc" = 1 ] || fail "after the message box zixa.exe gave exit code $rc, not 1"
grep -q "Cannot find the asset archive data/snd.dat" "$t/box.err" || fail "the live failure did not say why"
pass "live start-up failure: a message box ($WIDTH x $HEIGHT) closed by Return, exit code 1"

# --- A bad option (as in a shortcut) is shown in a box as well (exit code 2).
start_live badoption --scale 9
find_box
[ -n "$box" ] || fail "no message box titled ZIXA appeared for --scale 9"
close_box
[ "$rc" = 2 ] || fail "after the box for --scale 9 zixa.exe gave exit code $rc, not 2"
grep -q -- "--scale takes a whole number from 1 to 4, not '9'" "$t/badoption.err" || fail "--scale 9 did not say why"
pass "bad option: a message box ($WIDTH x $HEIGHT) for --scale 9, exit code 2"

# --- A damaged collision mask: the game plays on, after saying so in a box (exit code 0).
cp "$w/data/mask3" "$t/mask3"
head -c 100 "$t/mask3" >"$w/data/mask3"
start_live badmask --windowed --scale 2 --frames 100
find_box
cp "$t/mask3" "$w/data/mask3"
[ -n "$box" ] || fail "no message box titled ZIXA appeared for a damaged data/mask3"
close_box
[ "$rc" = 0 ] || fail "after the box for a damaged mask zixa.exe gave exit code $rc, not 0"
grep -q "mask3 is damaged (it is shorter than one mask); it is left empty" "$t/badmask.err" ||
  fail "the damaged mask was not named: $(head -c 300 "$t/badmask.err")"
pass "damaged mask: a message box ($WIDTH x $HEIGHT), then the game played on (exit code 0)"

# The replay's table stays: QUIT replaces it.
cp "$appdata_zixa/zixa.hi" "$t/table-before"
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
cmp -s "$appdata_zixa/zixa.hi" "$t/table-before" || fail "QUIT did not save the same high-score table over %APPDATA%'s"
[ -e "$appdata_zixa/zixa.hi.new" ] && fail "QUIT left zixa.hi.new behind"
pass "live: Down x4 and Enter reached the menu (cursor=5), QUIT: exit code 0, %APPDATA%\\zixa\\zixa.hi replaced"
# --- With a window manager (openbox), as on a desktop: Alt+Enter from the default full
# screen to a window and back, six times, the game running after each (a switch that
# fails goes back to the mode the game had) and its keys working without a click; then Alt+Tab away from full screen pauses the
# game, back resumes it, and the close button works while it is away.
openbox >"$t/openbox.err" 2>&1 &
wm=$!
for _ in $(seq 1 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
# A player's first start: no %APPDATA%\zixa\ yet (Alt+Enter's choice makes it).
rm -rf "$appdata_zixa"
start_live switches --trace switches.trace
for _ in $(seq 1 300); do
  awk '$2 == "frame" && $3 == "menu" { found = 1 } END { exit !found }' "$w/switches.trace" 2>/dev/null && break
  kill -0 "$game" 2>/dev/null || fail "zixa.exe ended before its menu (openbox)"
  sleep 0.1
done
win_id=$(xdotool search --name '^ZIXA$' 2>/dev/null | head -n 1)
[ -n "$win_id" ] || fail "no window titled ZIXA under openbox"
frames_now() { awk '$2 == "frame" { n = $1 } END { print n + 0 }' "$w/switches.trace"; }
# The game runs: it presents new frames within 2 s.
game_runs() {
  local a b
  a=$(frames_now)
  for _ in $(seq 1 20); do
    sleep 0.1
    b=$(frames_now)
    [ "$b" -gt "$((a + 5))" ] && return 0
  done
  return 1
}
modes() { grep -c 'display: ' "$t/switches.err"; }
# The player's window in front, as a click on it puts it.
activate() { xdotool windowactivate "$win_id" 2>/dev/null; sleep 0.3; }
activate
game_runs || fail "the game under openbox does not run before Alt+Enter"
menu_cursor() { awk '$2 == "frame" && $3 == "menu" { c = $13 } END { print c }' "$w/switches.trace"; }
switched=0
for i in 1 2 3 4 5 6; do
  before=$(modes)
  xdotool keydown alt keydown Return; sleep 0.15; xdotool keyup Return keyup alt
  for _ in $(seq 1 50); do [ "$(modes)" -gt "$before" ] && break; sleep 0.1; done
  kill -0 "$game" 2>/dev/null || fail "Alt+Enter number $i ended the game: $(tail -n 2 "$t/switches.err")"
  want="window"
  [ $((i % 2)) = 0 ] && want="full screen"
  grep 'display: ' "$t/switches.err" | tail -n 1 | grep -q "display: $want " ||
    fail "Alt+Enter number $i did not give a $want: $(grep 'display: ' "$t/switches.err" | tail -n 1)"
  # No click: once the switch has settled (the game takes the focus back within 2 s), the
  # keys move the menu's cursor, down and up in turn.
  sleep 2.5
  game_runs || fail "after Alt+Enter number $i ($want) the game does not run"
  key=Down
  [ $((i % 2)) = 0 ] && key=Up
  was=$(menu_cursor)
  press "$key"
  for _ in $(seq 1 10); do [ "$(menu_cursor)" != "$was" ] && break; sleep 0.1; done
  [ "$(menu_cursor)" != "$was" ] ||
    fail "after Alt+Enter number $i ($want) $key does nothing without a click (X focus on $(xdotool getwindowfocus getwindowname 2>/dev/null))"
  switched=$((switched + 1))
done
grep -q "could not switch" "$t/switches.err" && fail "a switch failed: $(grep "could not switch" "$t/switches.err")"
grep -qx 'windowed = 0' "$appdata_zixa/zixa.cfg" 2>/dev/null ||
  fail "Alt+Enter's choice was not kept in %APPDATA%\\zixa\\zixa.cfg"
pass "openbox: Alt+Enter $switched times, window and full screen in turn, the game running and its keys working after each without a click"

# Alt+Tab to another window and back, from full screen.
xmessage -name other "another program" >/dev/null 2>&1 &
other_app=$!
sleep 1
activate
game_runs || fail "the game in full screen does not run before Alt+Tab"
alt_tab() { xdotool keydown alt; sleep 0.1; xdotool key Tab; sleep 0.1; xdotool keyup alt; sleep 1; }
alt_tab
[ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = other ] || fail "Alt+Tab did not move to the other window"
kill -0 "$game" 2>/dev/null || fail "Alt+Tab away from full screen ended the game"
game_runs && fail "away from full screen the game runs on instead of pausing"
alt_tab
[ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = ZIXA ] ||
  fail "Alt+Tab back left the focus on $(xdotool getwindowfocus getwindowname 2>/dev/null)"
game_runs || fail "back from Alt+Tab the game does not run again"
was=$(menu_cursor)
press Down
for _ in $(seq 1 10); do [ "$(menu_cursor)" != "$was" ] && break; sleep 0.1; done
[ "$(menu_cursor)" != "$was" ] || fail "back from Alt+Tab Down does nothing"
pass "openbox: Alt+Tab away from full screen pauses the game, back resumes it with its keys"
alt_tab
"$linux/tests/close_window" "$win_id" || fail "cannot send the close request"
wait_live "the close button did not end the game while it was away"
[ "$rc" = 0 ] || fail "the close button ended the game with exit code $rc"
[ "$(tail -n 1 "$w/switches.trace" | cut -d' ' -f2-)" = "exit 0" ] || fail "the trace after the close button does not end with exit 0"
pass "openbox: the close button ends the paused game (exit code 0)"
kill "$other_app" "$wm" 2>/dev/null
echo "PASS: the Windows game under Wine"
