#!/usr/bin/env bash
# Full screen as players meet it on a 1920 x 1080 X desktop (Xvfb), first with no window
# manager, then under openbox. The game's window is named zixa / Zixa, covers the desktop
# and says it is full screen (_NET_WM_STATE_FULLSCREEN); another program can take the
# keyboard while it runs; with no window manager the game has the focus by itself; under
# openbox Alt+Tab makes another window active and the game stops, Alt+Tab again brings it
# back and it goes on. The sound device (ALSA, routed to a file) is opened with a buffer of
# at most 25 ms, read from ALSA itself (the preloaded probe), fed at least as fast as it
# plays, and the game says on standard error what it took; [sound] alsa_numfrags raises it.
set -u
game=$1
grab=$2
probe=$3
build=$(pwd)
for tool in Xvfb xdotool xprop xwininfo openbox xmessage import convert; do
  command -v "$tool" >/dev/null || { echo "live test needs $tool (make test installs it)"; exit 1; }
done

. "$(dirname "$0")/xvfb.sh"
. "$(dirname "$0")/live_trace.sh"
live_start zixa-desktop 241 290
ln -s "$game" "$t/bin/zixa"
cp "$build/zixa.cfg" "$t/bin/zixa.cfg"
grep -q '^windowed = 0$' "$t/bin/zixa.cfg" || { echo "FAIL: the shipped settings are not full screen"; exit 1; }

other_pid=""
wm_pid=""
end_all() {
  [ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  live_cleanup
}
trap end_all EXIT

fail() { echo "FAIL: $*"; [ -f "$t/game.err" ] && grep -v '^ALSA' "$t/game.err" | sed 's/^/  game: /' | tail -10; exit 1; }
press() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; sleep 0.15; }
alt_key() { xdotool keydown alt; sleep 0.1; press "$1"; xdotool keyup alt; sleep 0.3; }

# A sanitized game must have its runtime loaded first: the probe comes after it.
preload=$probe
runtime=$(ldd "$game" 2>/dev/null | awk '/lib(a|t)san\.so/ { print $3; exit }')
[ -n "$runtime" ] && preload="$runtime:$probe"

# Starts the game with the options given, ALSA's view of the device in $t/probe.txt.
start_game() {
  rm -f "$t/probe.txt" "$t/sound.raw"
  (cd "$build" && HOME="$t/home" XDG_DATA_HOME="$t/home/.local/share" XDG_CONFIG_HOME="$t/home/.config" \
     ZIXA_ALSA_PROBE="$t/probe.txt" LD_PRELOAD="$preload" exec "$t/bin/zixa" "$@" >"$t/game.out" 2>"$t/game.err") &
  game_pid=$!
}

# Waits up to 5 s until the command $1 prints $2.
wait_for() {
  for _ in $(seq 1 50); do [ "$($1 2>/dev/null)" = "$2" ] && return 0; sleep 0.1; done
  return 1
}

end_game() {
  kill "$game_pid" 2>/dev/null
  for _ in $(seq 1 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "the game did not end on SIGTERM"
  wait "$game_pid"; game_pid=""
}

full_screen_state() { xprop -id "$win" _NET_WM_STATE | grep -c _NET_WM_STATE_FULLSCREEN; }
geometry() { xwininfo -id "$win" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
  /Width:/ { w = $NF } /Height:/ { h = $NF } END { print w "x" h "+" x "+" y }'; }

# The window's names, its state and size as the desktop sees them.
window_class() { xprop -id "$win" WM_CLASS; }
check_window() {
  wait_for window_class 'WM_CLASS(STRING) = "zixa", "Zixa"' || fail "$1: the window's class is $(window_class)"
  wait_for full_screen_state 1 || fail "$1: the window does not say _NET_WM_STATE_FULLSCREEN"
  wait_for geometry 1920x1080+0+0 || fail "$1: the window is $(geometry), not the whole desktop"
  "$grab" >/dev/null || fail "$1: another program cannot take the keyboard while the game runs full screen"
  echo "$1: class zixa/Zixa, _NET_WM_STATE_FULLSCREEN, 1920x1080+0+0, the keyboard free for another program"
}

# The device as ALSA opened it: "RATE PERIOD PERIODS BUFFER" of the last hw line.
device_params() { awk '$1 == "hw" { p = $2 " " $3 " " $4 " " $5 } END { print p }' "$t/probe.txt" 2>/dev/null; }

# --- No window manager: the game takes the focus itself.
start_game --trace "$t/bare-trace.txt"
find_window
wait_err "display: full screen 1920x1080 32-bit, picture at 4x (1280x960)" ||
  fail "the game did not say it took the desktop-size full screen at 4x"
check_window "no window manager"
wait_for "xdotool getwindowfocus" "$win" || fail "with no window manager the game's window does not have the focus"
wait_screen "$t/bare-trace.txt" menu 20 || fail "no menu after the title"
# Return reaches the game with nothing but its own focus: START, the get-ready screen.
press Return
wait_screen "$t/bare-trace.txt" getready 10 || fail "Return did not reach the game through its own focus"
echo "no window manager: the game has the focus, Return starts a game"

# The sound: what the game says it took and what ALSA opened, at most 25 ms.
wait_err "zixa: sound: " || fail "the game did not say what sound it took"
said=$(grep "zixa: sound: " "$t/game.err")
echo "$said"
[ "$said" = "zixa: sound: 44100 Hz, 16-bit stereo, buffer 1024 frames (23.2 ms)" ] ||
  fail "the sound line is not the 2 x 512-frame buffer at 44.1 kHz"
read -r rate period periods buffer <<<"$(device_params)"
echo "ALSA: ${rate:-?} Hz, ${periods:-?} periods of ${period:-?} frames, buffer ${buffer:-?} frames"
[ -n "${buffer:-}" ] || fail "the probe saw no device opened"
awk -v b="$buffer" -v r="$rate" 'BEGIN { exit !(b * 1000 / r <= 25) }' || fail "the device's buffer is $buffer frames at $rate Hz: over 25 ms"
# Fed at least as fast as it plays (44,100 four-byte frames a second): the library's sound
# thread writes one period each 10 ms, so a period too short for that leaves gaps.
a=$(stat -c %s "$t/sound.raw"); sleep 2; b=$(stat -c %s "$t/sound.raw")
echo "sound: $(((b - a) / 2)) bytes a second written to the device"
[ $(((b - a) / 2)) -ge 176400 ] || fail "the device is fed $(((b - a) / 2)) bytes a second, less than it plays"
end_game

# --- Under openbox, with another window to go to.
mkdir -p "$t/home/.config"
HOME="$t/home" openbox --sm-disable >"$t/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 1 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"
xmessage -geometry +100+100 "another window" >/dev/null 2>&1 &
other_pid=$!
other=""
for _ in $(seq 1 50); do other=$(xdotool search --name '^xmessage$' 2>/dev/null | head -n 1); [ -n "$other" ] && break; sleep 0.1; done
[ -n "$other" ] || fail "no other window"
start_game --trace "$t/wm-trace.txt"
find_window
wait_err "display: full screen 1920x1080 32-bit, picture at 4x (1280x960)" ||
  fail "under openbox the game did not say it took the desktop-size full screen at 4x"
check_window "openbox"
wait_for "xdotool getactivewindow" "$win" || fail "openbox did not make the game's window active"
wait_screen "$t/wm-trace.txt" menu 20 || fail "no menu under openbox"
# The picture is the sharp centred 4x it is without a window manager: black outside it.
import -window root "$t/wm.png" 2>/dev/null || fail "cannot grab the screen"
border=$(convert "$t/wm.png" -fill black -draw "rectangle 320,60 1599,1019" -format '%[fx:maxima]' info:)
inside=$(convert "$t/wm.png" -crop 1280x960+320+60 -format '%[fx:maxima]' info:)
[ "$border" = 0 ] && [ "$inside" != 0 ] || fail "under openbox the picture is not alone in the middle (border $border, inside $inside)"

alt_key Tab
wait_for "xdotool getactivewindow" "$other" || fail "Alt+Tab did not make the other window active"
sleep 0.3
away=$(last_frame "$t/wm-trace.txt")
sleep 1
[ "$(last_frame "$t/wm-trace.txt")" = "$away" ] || fail "the game went on behind the other window ($away, then $(last_frame "$t/wm-trace.txt"))"
alt_key Tab
wait_for "xdotool getactivewindow" "$win" || fail "Alt+Tab again did not bring the game back"
wait_frames "$t/wm-trace.txt" 41 10 || fail "the game did not go on when it came back (frame $(last_frame "$t/wm-trace.txt"))"
echo "Alt+Tab: frame $away held while the other window was active, $(last_frame "$t/wm-trace.txt") after Alt+Tab again"

# Alt+Enter: a window the window manager frames, not full screen; again: full screen.
alt_key Return
wait_err "display: window 1280x960" || fail "Alt+Enter did not give a window"
wait_for full_screen_state 0 || fail "the window still says it is full screen"
xdotool windowactivate "$win" 2>/dev/null
sleep 0.3
alt_key Return
[ "$(grep -c 'display: full screen 1920x1080' "$t/game.err")" = 2 ] || sleep 1
[ "$(grep -c 'display: full screen 1920x1080' "$t/game.err")" = 2 ] || fail "Alt+Enter again did not give full screen"
check_window "openbox, after Alt+Enter twice"
end_game

# --- [sound] alsa_numfrags = 4 raises the buffer to four periods.
printf '[sound]\nalsa_numfrags = 4\n' >>"$t/bin/zixa.cfg"
start_game --windowed --frames 60
for _ in $(seq 1 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
wait "$game_pid"; rc=$?; game_pid=""
[ "$rc" = 0 ] || fail "exit code $rc with four periods"
said=$(grep "zixa: sound: " "$t/game.err")
echo "alsa_numfrags = 4: $said; ALSA: $(device_params)"
[ "$said" = "zixa: sound: 44100 Hz, 16-bit stereo, buffer 2048 frames (46.4 ms)" ] || fail "the setting did not raise the buffer"
[ "$(device_params)" = "44100 512 4 2048" ] || fail "ALSA did not open four periods of 512 frames"
echo "PASS"
