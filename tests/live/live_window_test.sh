#!/usr/bin/env bash
# The live game in a real X window (Xvfb): the menu is on screen, the mixed sound routed to
# a file is not silent, and Down four times then Enter (QUIT) ends it with exit code 0 and
# a written high-score file. Closing the window acts as QUIT; a sound system that cannot
# start is reported and ends the game with exit code 1.
set -u
game=$1
close_window=$2
build=$(pwd)
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "live test needs $tool (make test installs it)"; exit 1; }
done

t=$(mktemp -d -t zixa-live-XXXXXX)
mkdir -p "$t/bin/data" "$t/home"
ln -s "$game" "$t/bin/zixa"
cp "$build/zixa.cfg" "$t/bin/zixa.cfg"
sed -i 's/^windowed = .*/windowed = 1/' "$t/bin/zixa.cfg"
cat > "$t/home/.asoundrc" <<ASOUND
pcm.!default { type file; slave.pcm "null"; file "$t/sound.raw"; format "raw" }
ASOUND

display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display number"; exit 1; }

Xvfb "$display" -screen 0 800x600x24 -nolisten tcp -noreset >"$t/xvfb.log" 2>&1 &
xvfb=$!
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$t"
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

fail() { echo "FAIL: $*"; [ -f "$t/game.err" ] && sed 's/^/  game: /' "$t/game.err" | tail -20; exit 1; }
press() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; sleep 0.15; }

# Starts the game with HOME=$1 (its .asoundrc picks the sound device). The game reads data/
# from its working directory, the settings and scores beside itself.
start_game() {
  (cd "$build" && HOME="$1" XDG_DATA_HOME="$1/.local/share" exec "$t/bin/zixa" --windowed >"$t/game.out" 2>"$t/game.err") &
  game_pid=$!
}

# Waits for the game's window: its id in $win.
find_window() {
  win=""
  for _ in $(seq 1 100); do
    win=$(xdotool search --name ZIXA 2>/dev/null | head -n 1)
    [ -n "$win" ] && return 0
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window appeared"
    sleep 0.1
  done
  fail "no ZIXA window appeared"
}

# Waits up to 10 s for the game to end: its exit code in $rc.
wait_game() {
  for _ in $(seq 1 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "$1"
  wait "$game_pid"; rc=$?; game_pid=""
}

# Down four times to QUIT and Enter, in the game's window.
quit_from_menu() {
  xdotool mousemove --window "$win" 100 100 2>/dev/null
  xdotool windowfocus "$win" 2>/dev/null
  for _ in 1 2 3 4; do press Down; done
  press Return
}

# Samples in an unsigned 16-bit file, how many lie more than 1024 from 0x8000, the peak distance.
sound_spread() {
  od -An -v -tu2 "$1" | awk '{ for (i = 1; i <= NF; i++) { d = $i - 32768; if (d < 0) d = -d;
    if (d > peak) peak = d; if (d > 1024) loud++; n++ } } END { print n + 0, loud + 0, peak + 0 }'
}

start_game "$t/home"
find_window

# The menu comes up after the 238-frame title (about 2.5 s live); wait well past it.
sleep 5
import -window root "$t/menu.png" 2>/dev/null || fail "cannot grab the screen"
mean=$(convert "$t/menu.png" -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null)
echo "screen mean brightness: $mean"
awk -v m="$mean" 'BEGIN { exit !(m > 0.02) }' || fail "the screen is black: no menu drawn"
colours=$(convert "$t/menu.png" -format '%k' info: 2>/dev/null)
echo "colours on screen: $colours"
[ "${colours:-0}" -gt 50 ] || fail "the screen shows only $colours colours"
[ -n "${ZIXA_LIVE_SHOT:-}" ] && cp "$t/menu.png" "$ZIXA_LIVE_SHOT"

quit_from_menu
wait_game "QUIT did not end the game"
[ "$rc" -eq 0 ] || fail "exit code $rc after QUIT"
[ -s "$t/bin/data/zixa.hi" ] || fail "no high-score file beside the executable"

[ -s "$t/sound.raw" ] || fail "no sound reached the ALSA device"
# The device file holds unsigned 16-bit samples: silence is 0x8000, so what is measured is
# how far the samples stray from that midpoint.
read -r samples loud peak <<<"$(sound_spread "$t/sound.raw")"
echo "sound: $samples samples, $loud more than 1024 from the midpoint, peak $peak"
[ "$loud" -gt 1000 ] || fail "the sound written to the device is silent"

# The same run with the sound turned down to nothing measures as silent: the check above
# can fail.
cp "$t/bin/zixa.cfg" "$t/zixa.cfg.loud"
printf '[sound]\ndigi_volume = 0\n' >> "$t/bin/zixa.cfg"
rm -f "$t/sound.raw"
start_game "$t/home"
find_window
sleep 4
quit_from_menu
wait_game "QUIT did not end the muted game"
[ "$rc" -eq 0 ] || fail "exit code $rc after QUIT in the muted game"
[ -s "$t/sound.raw" ] || fail "the muted game wrote nothing to the ALSA device"
read -r samples loud peak <<<"$(sound_spread "$t/sound.raw")"
echo "muted sound: $samples samples, $loud more than 1024 from the midpoint, peak $peak"
[ "$loud" -le 1000 ] || fail "the muted game measures as loud: the sound check cannot tell silence"
cp "$t/zixa.cfg.loud" "$t/bin/zixa.cfg"

# Closing the window in the middle of a game acts as QUIT: the table is saved, exit code 0.
rm -f "$t/bin/data/zixa.hi"
start_game "$t/home"
find_window
sleep 4
xdotool mousemove --window "$win" 100 100 2>/dev/null
press Return          # START: the get-ready screen and then the street
sleep 1
"$close_window" "$win" || fail "cannot send the close request"
wait_game "closing the window did not end the game"
[ "$rc" -eq 0 ] || fail "exit code $rc after closing the window"
[ -s "$t/bin/data/zixa.hi" ] || fail "closing the window did not save the high-score table"
echo "closing the window: exit 0, table saved"

# A sound system that cannot start (the ALSA driver asked for by name, its device missing):
# the message box names it, exit code 1, and the high-score file is not touched.
rm -f "$t/bin/data/zixa.hi"
printf '[sound]\ndigi_card = ALSA\n' >> "$t/bin/zixa.cfg"
mkdir -p "$t/nosound"
echo 'pcm.!default { type hw; card 7 }' > "$t/nosound/.asoundrc"
start_game "$t/nosound"
box=""
for _ in $(seq 1 100); do
  box=$(pgrep -a xmessage | grep "Error initialising sound system" | head -n 1)
  [ -n "$box" ] && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -n "$box" ]; then
  echo "message box: ${box#* xmessage }"
  pkill -f "xmessage.*Error initialising sound system"
fi
# Every start-up failure also reaches standard error, box or not.
grep -q "Error initialising sound system" "$t/game.err" || fail "the sound error is not on standard error"
wait_game "the game went on after the sound failure"
[ "$rc" -eq 1 ] || fail "exit code $rc after the sound failure, not 1"
[ ! -e "$t/bin/data/zixa.hi" ] || fail "the high-score file was touched after the sound failure"
echo "PASS"
