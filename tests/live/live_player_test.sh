#!/usr/bin/env bash
# What a player meets live on a 1920 x 1080 X desktop (Xvfb), full screen: a start-up
# failure's message box answers Return (the game leaves full screen before it shows the
# box) and the game ends with exit code 1; M shows "MUTED" over the picture for a moment (and
# not when M unmutes);
# a [keys] line `A = Q` in the settings makes Q kick as A does; the menu left alone plays
# the demo, and a key brings the menu back.
set -u
game=$1
build=$(pwd)
for tool in Xvfb xdotool import convert xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "live test needs $tool (make test installs it)"; exit 1; }
done

. "$(dirname "$0")/xvfb.sh"
. "$(dirname "$0")/live_trace.sh"
live_start zixa-live-player 141 190
mkdir -p "$t/empty"
ln -s "$game" "$t/bin/zixa"

fail() { echo "FAIL: $*"; [ -f "$t/game.err" ] && grep -v '^ALSA' "$t/game.err" | sed 's/^/  game: /' | tail -10; exit 1; }
# A key held for a few frames: a shorter press is not seen.
press() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; sleep 0.15; }

# Starts the game with its working folder $1 and the options that follow.
start_game() {
  local cwd=$1; shift
  (cd "$cwd" && HOME="$t/home" XDG_DATA_HOME="$t/home/.local/share" XDG_CONFIG_HOME="$t/home/.config" \
     exec "$t/bin/zixa" "$@" >"$t/game.out" 2>"$t/game.err") &
  game_pid=$!
}

# Waits up to $2 tenths of a second for the game to end: its exit code in $rc.
wait_game() {
  for _ in $(seq 1 "$2"); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "$1"
  wait "$game_pid"; rc=$?; game_pid=""
}

# --- A start-up failure in full screen: no archives in the working folder.
cp "$build/zixa.cfg" "$t/bin/zixa.cfg"
grep -q '^windowed = 0$' "$t/bin/zixa.cfg" || fail "the shipped settings are not full screen"
start_game "$t/empty" --fullscreen
box=""
for _ in $(seq 1 100); do
  box=$(xdotool search --class xmessage 2>/dev/null | head -n 1)
  [ -n "$box" ] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its message box appeared"
  sleep 0.1
done
[ -n "$box" ] || fail "no message box after the start-up failure"
grep -q "display: full screen 1920x1080" "$t/game.err" || fail "the failing start was not in full screen"
grep -q "zixa.dat" "$t/game.err" || fail "the message does not name the missing archive"
sleep 0.5
xdotool windowfocus "$box" 2>/dev/null
press Return
wait_game "Return did not close the message box over full screen (the game still runs)" 50
[ "$rc" -eq 1 ] || fail "exit code $rc after the start-up failure, not 1"
echo "start-up failure in full screen: the box took Return, exit 1"

# --- Full screen with A given to Q: M, then Q in the street.
printf '\n[keys]\nA = Q\n' >> "$t/bin/zixa.cfg"
start_game "$build" --trace "$t/trace.txt"
for _ in $(seq 1 50); do grep -q "display: full screen 1920x1080" "$t/game.err" && break; sleep 0.1; done
screen_now() { last_screen "$t/trace.txt"; }
# The share of the label's yellow where the word stands, in the middle of the screen (the
# label is 84 x 20 game pixels, the picture at 4x); the
# grab is kept as ZIXA_LIVE_SHOT's name with -$1 when that is set.
label_share() {
  import -window root "$t/shot.png" 2>/dev/null || fail "cannot grab the screen"
  [ -n "${ZIXA_LIVE_SHOT:-}" ] && cp "$t/shot.png" "${ZIXA_LIVE_SHOT%.png}-$1.png"
  convert "$t/shot.png" -crop 336x80+792+500 +repage -fuzz 6% -fill black +opaque 'rgb(255,239,123)' \
          -fill white -opaque 'rgb(255,239,123)' -format '%[fx:mean]' info:
}
wait_screen "$t/trace.txt" menu 20 || fail "no menu after the title (the $(screen_now) screen)"
press Return          # START: the get-ready screen ...
wait_screen "$t/trace.txt" getready 10 || fail "no get-ready screen after START (the $(screen_now) screen)"
press space           # ... dismissed: the street
# Dismissed at once, or else over after the screen's 540 frames (longer on a slow build).
wait_screen "$t/trace.txt" street 40 || true
[ "$(screen_now)" = street ] || fail "no street after START (the $(screen_now) screen)"
before=$(label_share before-mute)
press m
sleep 0.2
muted=$(label_share muted)
# The sign lasts a number of frames (1.5 s at the game's pace): 2.5 s of frames later.
wait_frames "$t/trace.txt" 250 15 || fail "the game stopped after M"
later=$(label_share after-mute)
# M again unmutes: the sign is for muting only.
press m
sleep 0.2
unmuted=$(label_share unmuted)
echo "MUTED label share: $before before M, $muted after it, $later 250 frames later, $unmuted after M again"
awk -v b="$before" -v m="$muted" 'BEGIN { exit !(m > 0.15 && m > 3 * b) }' || fail "no MUTED over the picture after M"
awk -v m="$muted" -v l="$later" 'BEGIN { exit !(l < m / 3) }' || fail "MUTED is still shown 250 frames after M"
awk -v m="$muted" -v u="$unmuted" 'BEGIN { exit !(u < m / 3) }' || fail "MUTED is shown when M unmutes"

# Q kicks: the hero's left kick (pose 3) in the frames after Q, where none was before. Up to
# three presses: an alien may have reached the hero meanwhile (the get-ready screen, dismissed
# here), or a press may come while the window system is busy; without the [keys] line no
# press kicks.
kicks_since() { awk -v f="$1" '$2 == "frame" && $1 > f && $3 == "street" && $9 == "pose=3"' "$t/trace.txt" | wc -l; }
[ "$(kicks_since 0)" -eq 0 ] || fail "the hero kicked before Q"
kicks=0
for try in 1 2 3; do
  if [ "$(screen_now)" = getready ]; then
    press space
    wait_screen "$t/trace.txt" street 40 || true
  fi
  from=$(last_frame "$t/trace.txt")
  press q
  wait_frames "$t/trace.txt" 40 10 || fail "the game stopped after Q"
  kicks=$(kicks_since "$from")
  [ "$kicks" -gt 0 ] && break
done
echo "Q with A = Q: $kicks frames of the left kick (press $try)"
[ "$kicks" -gt 0 ] || fail "Q did not kick with A = Q in [keys] (the $(screen_now) screen)"

# Attract mode: Esc until the menu, left alone it plays the demo (2,900 frames, about 30 s);
# a key brings the menu back at once.
for _ in $(seq 1 20); do
  [ "$(screen_now)" = menu ] && break
  press Escape
  sleep 0.5
done
[ "$(screen_now)" = menu ] || fail "Esc did not bring the menu back (the $(screen_now) screen)"
# Counted in frames, as the game counts the idle time (a slow run takes longer for them).
idle_from=$(last_frame "$t/trace.txt")
for _ in $(seq 1 3000); do
  grep -q ' demo start$' "$t/trace.txt" && break
  [ $(($(last_frame "$t/trace.txt") - idle_from)) -gt 3500 ] && break
  sleep 0.1
done
grep -q ' demo start$' "$t/trace.txt" || fail "the menu left alone for 3,500 frames played no demo"
sleep 2
[ "$(screen_now)" != menu ] || fail "the demo shows the menu"
label_share attract >/dev/null
press x
for _ in $(seq 1 50); do grep -q ' demo end$' "$t/trace.txt" && break; sleep 0.1; done
grep -q ' demo end$' "$t/trace.txt" || fail "a key did not end the demo"
[ "$(screen_now)" = menu ] || fail "a key did not bring the menu back (the $(screen_now) screen)"
echo "attract mode: the demo after the menu was left alone, the menu again after X"
echo "PASS"
