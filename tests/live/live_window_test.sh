#!/usr/bin/env bash
# The live game on a 1920 x 1080 X desktop (Xvfb). With the default settings it takes the
# whole desktop and shows the street at 1280 x 960 in its middle, every game pixel a sharp
# 4 x 4 block; P freezes the frame count and P again resumes it; Alt+Enter gives a window
# and writes windowed = 1 to the settings. In a window the menu is on screen, the mixed
# sound routed to a file is not silent, and Down four times then Enter (QUIT) ends it with
# exit code 0 and a written high-score file. Closing the window acts as QUIT, and so do
# SIGTERM, SIGINT, SIGHUP and SIGQUIT; a crash signal ends it once with that signal; a sound
# system that cannot start is reported and ends the game with exit code 1. The installed game
# keeps Alt+Enter in the player's own settings file, and its next start opens a window.
set -u
game=$1
close_window=$2
cmake=$3
build=$(pwd)
for tool in Xvfb xdotool import convert compare identify xprop; do
  command -v "$tool" >/dev/null || { echo "live test needs $tool (make test installs it)"; exit 1; }
done

. "$(dirname "$0")/xvfb.sh"
. "$(dirname "$0")/live_trace.sh"
live_start zixa-live 90 140
ln -s "$game" "$t/bin/zixa"
cp "$build/zixa.cfg" "$t/bin/zixa.cfg"
sed -i 's/^windowed = .*/windowed = 1/' "$t/bin/zixa.cfg"

fail() { echo "FAIL: $*"; [ -f "$t/fs-trace.txt" ] && tail -n 2 "$t/fs-trace.txt" | sed "s/^/  trace: /"; [ -f "$t/game.err" ] && sed 's/^/  game: /' "$t/game.err" | tail -20; exit 1; }
press() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; sleep 0.15; }

# Starts the game in $t/bin (or $bin) with HOME=$1 (its .asoundrc picks the sound device)
# and the options that follow. The game reads data/ from its working directory, the
# settings and scores beside itself.
start_game() {
  local home=$1; shift
  (cd "$build" && HOME="$home" XDG_DATA_HOME="$home/.local/share" exec "${bin:-$t/bin}/zixa" "$@" >"$t/game.out" 2>"$t/game.err") &
  game_pid=$!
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



# --- Default settings: full screen at the desktop's size.
bin=$t/fs
mkdir -p "$bin/data"
ln -s "$game" "$bin/zixa"
cp "$build/zixa.cfg" "$bin/zixa.cfg"
grep -q '^windowed = 0$' "$bin/zixa.cfg" || fail "the shipped settings are not full screen"
start_game "$t/home" --trace "$t/fs-trace.txt"
find_window
wait_err "display: full screen 1920x1080" || fail "the game did not say it took the desktop-size full screen"
wait_screen "$t/fs-trace.txt" menu 20 || fail "no menu after the title"
press Return          # START: the get-ready screen (540 frames) and then the street
wait_screen "$t/fs-trace.txt" street 30 || fail "no street after START"
sleep 2
import -window root "$t/fs.png" 2>/dev/null || fail "cannot grab the screen"
[ -n "${ZIXA_LIVE_SHOT:-}" ] && cp "$t/fs.png" "${ZIXA_LIVE_SHOT%.png}-fullscreen.png"
size=$(identify -format '%wx%h' "$t/fs.png")
[ "$size" = 1920x1080 ] || fail "the screen grab is $size"
# Outside the 1280 x 960 picture in the middle the screen is black.
border=$(convert "$t/fs.png" -fill black -draw "rectangle 320,60 1599,1019" -format '%[fx:maxima]' info:)
[ "$border" = 0 ] || fail "the screen outside the centred 1280x960 picture is not black (max $border)"
# The picture reaches all four of its edges (the street fills the frame) ...
convert "$t/fs.png" -crop 1280x960+320+60 +repage "$t/picture.png"
for edge in 4x960+0+0 4x960+1276+0 1280x4+0+0 1280x4+0+956; do
  lit=$(convert "$t/picture.png" -crop "$edge" -format '%[fx:maxima]' info:)
  awk -v m="$lit" 'BEGIN { exit !(m > 0) }' || fail "the picture's edge $edge is black: not centred at 4x"
done
# ... and every game pixel is a sharp 4 x 4 block: one pixel of each block, blown up
# again, gives the same picture.
convert "$t/picture.png" -sample 320x240 -sample 1280x960 "$t/blocks.png"
diff_pixels=$(compare -metric AE "$t/picture.png" "$t/blocks.png" null: 2>&1)
echo "full screen: picture 1280x960 at +320+60, $diff_pixels pixels off the 4x4 blocks"
[ "$diff_pixels" = 0 ] || fail "$diff_pixels pixels are not part of a sharp 4x4 block"

# P pauses: no frame is counted until P again.
press p
sleep 0.3
paused_at=$(last_frame "$t/fs-trace.txt")
# The frozen picture carries the word in the label's yellow across its middle.
import -window root "$t/paused.png" 2>/dev/null || fail "cannot grab the screen"
label=$(convert "$t/paused.png" -crop 1280x200+320+440 +repage -fuzz 6% -fill black +opaque 'rgb(255,239,123)' \
        -fill white -opaque 'rgb(255,239,123)' -format '%[fx:mean]' info:)
awk -v m="$label" 'BEGIN { exit !(m > 0.02) }' || fail "no PAUSED over the frozen picture (label share $label)"
sleep 1
[ "$(last_frame "$t/fs-trace.txt")" = "$paused_at" ] || fail "frames went on while paused ($paused_at, then $(last_frame "$t/fs-trace.txt"))"
press p
# 40 frames after P again (0.4 s at the game's pace; a slow build may take longer).
wait_frames "$t/fs-trace.txt" 41 10 || fail "P again did not resume the game (frame $(last_frame "$t/fs-trace.txt"))"
resumed=$(last_frame "$t/fs-trace.txt")
echo "pause: frame $paused_at held for 1 s, $resumed after P again"

# Alt+Enter: a window, the choice written back; the game goes on in the street.
xdotool keydown alt; sleep 0.1; press Return; xdotool keyup alt; sleep 0.5
wait_err "display: window 1280x960" || fail "Alt+Enter did not give a window"
grep -q '^windowed = 1$' "$bin/zixa.cfg" || fail "Alt+Enter did not write windowed = 1"
before=$(last_frame "$t/fs-trace.txt")
sleep 0.5
[ "$(last_frame "$t/fs-trace.txt")" -gt "$before" ] || fail "the game stopped after Alt+Enter"
# Still in the game (a life may be lost meanwhile), not back at the menu: Enter did not
# reach the game.
scr=$(last_screen "$t/fs-trace.txt")
case $scr in street | getready) ;; *) fail "Alt+Enter left the game for the $scr screen" ;; esac
echo "Alt+Enter: a window, windowed = 1 written"

# Esc ends the game (pressed again while the hero is busy or a waiting screen is up),
# then QUIT: exit code 0 and a written high-score file.
# (Xvfb has no window manager to give the new window the focus.)
find_window
xdotool mousemove --window "$win" 100 100 2>/dev/null
xdotool windowfocus "$win" 2>/dev/null
for _ in $(seq 1 20); do
  [ "$(last_screen "$t/fs-trace.txt")" = menu ] && break
  press Escape
  sleep 0.5
done
# In the menu Enter would start a game: Alt+Enter only goes back to full screen.
xdotool keydown alt; sleep 0.1; press Return; xdotool keyup alt; sleep 0.5
fs_modes() { grep -c 'display: full screen 1920x1080' "$t/game.err"; }
for _ in $(seq 1 50); do [ "$(fs_modes)" -ge 2 ] && break; sleep 0.1; done
[ "$(fs_modes)" -eq 2 ] || fail "Alt+Enter in the menu did not go back to full screen"
grep -q '^windowed = 0$' "$bin/zixa.cfg" || fail "Alt+Enter did not write windowed = 0"
sleep 0.5
scr=$(last_screen "$t/fs-trace.txt")
[ "$scr" = menu ] || fail "Alt+Enter in the menu reached the game as Enter (now on the $scr screen)"
for _ in 1 2 3 4; do press Down; done
press Return
wait_game "QUIT did not end the game after full screen"
[ "$rc" -eq 0 ] || fail "exit code $rc after QUIT"
[ -s "$bin/data/zixa.hi" ] || fail "no high-score file after QUIT"
unset bin

# --scale caps the full-screen scale.
start_game "$t/home" --fullscreen --scale 2 --frames 30
wait_game "the capped full-screen run did not end"
[ "$rc" -eq 0 ] || fail "exit code $rc after --frames 30"
grep -q "display: full screen 1920x1080 32-bit, picture at 2x (640x480)" "$t/game.err" ||
  fail "--scale 2 did not cap the full screen at 2x"
echo "--scale 2: full screen, picture at 2x"

# --- A window (the settings say so and --windowed as well).
start_game "$t/home" --windowed --trace "$t/win-trace.txt"
find_window
# The window's title and the game's own icon, at the sizes the forge made. The window is
# mapped first, named after the program, then given its title; the icon comes a little
# later still, once the mode is set (under load, a second or more): wait for both.
want_icons="Icon (16 x 16) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) Icon (128 x 128) "
for _ in $(seq 1 100); do
  title=$(xprop -id "$win" -notype WM_NAME 2>&1)
  icons=$(xprop -id "$win" -len 1000000 _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
  [ "$title" = 'WM_NAME = "ZIXA"' ] && [ "$icons" = "$want_icons" ] && break
  sleep 0.1
done
[ "$title" = 'WM_NAME = "ZIXA"' ] || fail "the window is not titled ZIXA: $title"
echo "window icons: $icons"
[ "$icons" = "$want_icons" ] || fail "the window does not show the game's icon"

# The menu comes up after the 238-frame title (about 2.5 s live).
wait_screen "$t/win-trace.txt" menu 20 || fail "no menu after the title"
sleep 1
import -window root "$t/menu.png" 2>/dev/null || fail "cannot grab the screen"
mean=$(convert "$t/menu.png" -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null)
echo "screen mean brightness: $mean"
awk -v m="$mean" 'BEGIN { exit !(m > 0.02) }' || fail "the screen is black: no menu drawn"
colours=$(convert "$t/menu.png" -format '%k' info: 2>/dev/null)
echo "colours on screen: $colours"
[ "${colours:-0}" -gt 50 ] || fail "the screen shows only $colours colours"
[ -n "${ZIXA_LIVE_SHOT:-}" ] && cp "$t/menu.png" "$ZIXA_LIVE_SHOT"

# M mutes: what reaches the sound device is silence until M again.
xdotool mousemove --window "$win" 100 100 2>/dev/null
xdotool windowfocus "$win" 2>/dev/null
# Distinct 16-bit values written to the device from byte $1 to $2: silence is one value
# (whatever the sample format), sound is many.
levels_between() { tail -c +$(($1 + 1)) "$t/sound.raw" | head -c $(($2 - $1)) | od -An -v -tu2 | tr -s ' ' '\n' | grep -v '^$' | sort -u | wc -l; }
press m
sleep 0.5
a=$(stat -c %s "$t/sound.raw")
sleep 1
b=$(stat -c %s "$t/sound.raw")
press m
sleep 0.5
c=$(stat -c %s "$t/sound.raw")
sleep 1
d=$(stat -c %s "$t/sound.raw")
muted=$(levels_between "$a" "$b")
unmuted=$(levels_between "$c" "$d")
echo "mute: $((b - a)) bytes written muted in $muted levels; $((d - c)) after M again in $unmuted levels"
[ $((b - a)) -gt 10000 ] || fail "no sound written while muted"
[ "$muted" -le 1 ] || fail "M did not mute the sound ($muted levels)"
[ "$unmuted" -gt 100 ] || fail "M again did not bring the sound back ($unmuted levels)"

# The pause holds the sounds: silence while paused, the music again after P.
# (Prints the levels of the second after $1 bytes: the same measure as M's.)
levels_of_next_second() { sleep 1; levels_between "$1" "$(stat -c %s "$t/sound.raw")"; }
press p
sleep 0.5
held=$(levels_of_next_second "$(stat -c %s "$t/sound.raw")")
press p
sleep 0.5
after_pause=$(levels_of_next_second "$(stat -c %s "$t/sound.raw")")
echo "pause: $held levels while paused, $after_pause in the second after P again"
[ "$held" -le 1 ] || fail "the sound went on in the pause ($held levels)"
[ "$after_pause" -gt 100 ] || fail "the music did not come back after P, P ($after_pause levels)"

# Another window takes the focus: the game pauses until the focus comes back.
xmessage -geometry +1500+900 "another window" >/dev/null 2>&1 &
other_pid=$!
other=""
for _ in $(seq 1 50); do other=$(xdotool search --name xmessage 2>/dev/null | head -n 1); [ -n "$other" ] && break; sleep 0.1; done
[ -n "$other" ] || fail "no other window to take the focus"
xdotool windowfocus "$other" 2>/dev/null
sleep 0.3
away=$(last_frame "$t/win-trace.txt")
sleep 1
[ "$(last_frame "$t/win-trace.txt")" = "$away" ] || fail "the game went on without the focus ($away, then $(last_frame "$t/win-trace.txt"))"
xdotool windowfocus "$win" 2>/dev/null
resumed_ok=1
wait_frames "$t/win-trace.txt" 41 10 || resumed_ok=0
back=$(last_frame "$t/win-trace.txt")
kill "$other_pid" 2>/dev/null
echo "focus: frame $away held while another window had the focus, $back after it came back"
[ "$resumed_ok" = 1 ] || fail "the game did not resume when the focus came back (frame $back)"
after_focus=$(levels_of_next_second "$(stat -c %s "$t/sound.raw")")
echo "focus: $after_focus levels in the second after the focus came back"
[ "$after_focus" -gt 100 ] || fail "the music did not come back with the focus ($after_focus levels)"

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
sed -i "s/^volume = .*/volume = 0/" "$t/bin/zixa.cfg"
grep -q "^volume = 0$" "$t/bin/zixa.cfg" || fail "cannot turn the volume down in the settings"
rm -f "$t/sound.raw"
rm -f "$t/run-trace.txt"
start_game "$t/home" --windowed --trace "$t/run-trace.txt"
find_window
wait_screen "$t/run-trace.txt" menu 20 || fail "no menu in the muted game"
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
rm -f "$t/run-trace.txt"
start_game "$t/home" --windowed --trace "$t/run-trace.txt"
find_window
wait_screen "$t/run-trace.txt" menu 20 || fail "no menu before closing the window"
xdotool mousemove --window "$win" 100 100 2>/dev/null
press Return          # START: the get-ready screen and then the street
wait_screen "$t/run-trace.txt" getready 10 || fail "no game started before closing the window"
"$close_window" "$win" || fail "cannot send the close request"
wait_game "closing the window did not end the game"
[ "$rc" -eq 0 ] || fail "exit code $rc after closing the window"
[ -s "$t/bin/data/zixa.hi" ] || fail "closing the window did not save the high-score table"
echo "closing the window: exit 0, table saved"

# SIGTERM, SIGINT, SIGHUP and SIGQUIT (Ctrl+\\) in the middle of a game end it as closing the
# window does.
for sig in TERM INT HUP QUIT; do
  rm -f "$t/bin/data/zixa.hi"
  rm -f "$t/run-trace.txt"
  start_game "$t/home" --windowed --trace "$t/run-trace.txt"
  find_window
  wait_screen "$t/run-trace.txt" menu 20 || fail "no menu before SIG$sig"
  xdotool mousemove --window "$win" 100 100 2>/dev/null
  xdotool windowfocus "$win" 2>/dev/null
  press Return        # START
  wait_screen "$t/run-trace.txt" getready 10 || fail "no game started before SIG$sig"
  kill -"$sig" "$game_pid"
  wait_game "SIG$sig did not end the game"
  [ "$rc" -eq 0 ] || fail "exit code $rc after SIG$sig"
  [ -s "$t/bin/data/zixa.hi" ] || fail "SIG$sig did not save the high-score table"
  grep -q "ended by signal" "$t/game.err" || fail "SIG$sig: the game did not say why it ended"
  echo "SIG$sig: exit 0, table saved"
done

# A crash signal in the middle of a game ends it once, with that signal: not through the
# library's own shutdown inside the handler (which pulled the screen from under the picture
# being drawn and crashed a second time), and nothing is saved.
# A sanitized build's runtime would take these signals first and report them its own way.
unhandled="handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0"
for sig in SEGV ABRT; do
  rm -f "$t/bin/data/zixa.hi"
  rm -f "$t/run-trace.txt"
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}$unhandled" TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}$unhandled" \
    start_game "$t/home" --windowed --trace "$t/run-trace.txt"
  find_window
  wait_screen "$t/run-trace.txt" menu 20 || fail "no menu before SIG$sig"
  kill -"$sig" "$game_pid"
  wait_game "SIG$sig did not end the game"
  [ "$rc" -eq $((128 + $(kill -l "$sig"))) ] || fail "exit status $rc after SIG$sig, not the signal's own"
  [ "$(grep -c "zixa: crashed" "$t/game.err")" -eq 1 ] || fail "SIG$sig: not one crash line"
  grep -q "crashed (SIG$sig" "$t/game.err" || fail "SIG$sig: the crash line does not name it"
  grep -q "Shutting down Allegro" "$t/game.err" && fail "SIG$sig went through the library's own handler"
  [ -e "$t/bin/data/zixa.hi" ] && fail "SIG$sig: a crashed game wrote the table"
  xdotool search --name ZIXA >/dev/null 2>&1 && fail "SIG$sig: the game's window is still there"
  echo "SIG$sig: ended once by SIG$sig, nothing saved"
done

# --- The installed game (run from another folder) keeps Alt+Enter in the player's own
# $XDG_CONFIG_HOME/zixa/zixa.cfg, the player's comment and other setting kept, the shipped
# file untouched; the next start opens a window.
prefix=$t/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$t/install.log" 2>&1 || fail "cmake --install failed: $(tail -3 "$t/install.log")"
player=$t/player
mkdir -p "$player/elsewhere" "$player/config/zixa"
cp "$t/home/.asoundrc" "$player/"
printf '# my own settings\n[zixa]\nvolume = 200\n' >"$player/config/zixa/zixa.cfg"
cp "$prefix/share/zixa/zixa.cfg" "$t/shipped.cfg"
start_installed() {
  (cd "$player/elsewhere" && HOME="$player" XDG_CONFIG_HOME="$player/config" XDG_DATA_HOME="$player/data" \
    exec "$prefix/bin/zixa" "$@" >"$t/game.out" 2>"$t/game.err") &
  game_pid=$!
}
start_installed --trace "$t/installed-trace.txt"
find_window
wait_err "display: full screen 1920x1080" || fail "the installed game did not start full screen"
# The installed game's window carries its icon (from the desktop's icon theme, where the
# installation put it) and the class its desktop entry names.
for _ in $(seq 1 100); do
  icons=$(xprop -id "$win" -len 1000000 _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
  [ "$icons" = "$want_icons" ] && break
  sleep 0.1
done
[ "$icons" = "$want_icons" ] || fail "the installed game's window does not show the game's icon: '$icons'"
entry_class=$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/io.github.zixa.zixa.desktop")
window_class=$(xprop -id "$win" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
[ -n "$entry_class" ] && [ "$entry_class" = "$window_class" ] ||
  fail "the desktop entry's StartupWMClass '$entry_class' is not the window's class '$window_class'"
echo "installed game: window icons $icons; class $window_class, the desktop entry's StartupWMClass"
wait_screen "$t/installed-trace.txt" menu 20 || fail "no menu in the installed game"
xdotool keydown alt; sleep 0.1; press Return; xdotool keyup alt; sleep 0.5
wait_err "display: window" || fail "Alt+Enter did not give the installed game a window"
find_window
quit_from_menu
wait_game "QUIT did not end the installed game"
[ "$rc" -eq 0 ] || fail "exit code $rc after QUIT in the installed game"
printf '# my own settings\n[zixa]\nvolume = 200\nwindowed = 1\n' >"$t/expected.cfg"
cmp -s "$player/config/zixa/zixa.cfg" "$t/expected.cfg" ||
  fail "the player's settings after Alt+Enter are not the file with windowed = 1 added: $(cat "$player/config/zixa/zixa.cfg")"
cmp -s "$prefix/share/zixa/zixa.cfg" "$t/shipped.cfg" || fail "Alt+Enter changed the shipped settings"
ls "$player/config/zixa" | grep -qvx zixa.cfg && fail "the write-back left files in $player/config/zixa"
start_installed
find_window
wait_err "display: window" || fail "the next start of the installed game did not open a window"
grep -q "display: full screen" "$t/game.err" && fail "the next start went full screen first"
"$close_window" "$win" || fail "cannot send the close request"
wait_game "closing the installed game's window did not end it"
echo "installed game: Alt+Enter kept as windowed = 1 in the player's settings; the next start opens a window"

# A sound system that cannot start (the ALSA driver asked for by name, its device missing):
# the message box names it, exit code 1, and the high-score file is not touched.
rm -f "$t/bin/data/zixa.hi"
printf '[sound]\ndigi_card = ALSA\n' >> "$t/bin/zixa.cfg"
mkdir -p "$t/nosound"
echo 'pcm.!default { type hw; card 7 }' > "$t/nosound/.asoundrc"
start_game "$t/nosound" --windowed
# The box is this game's own child on this test's display: found and closed by its process
# id, so that a box of another run on the same machine is never taken for it.
own_box() {
  local pid
  for pid in $(pgrep -P "$game_pid" -x xmessage); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" || continue
    ps -o args= -p "$pid" | grep -q "Error initialising sound system" && { echo "$pid"; return 0; }
  done
  return 1
}
box=""
for _ in $(seq 1 100); do
  box=$(own_box)
  [ -n "$box" ] && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -n "$box" ]; then
  echo "message box: $(ps -o args= -p "$box" | sed 's/^xmessage //')"
  kill "$box"
fi
# Every start-up failure also reaches standard error, box or not.
grep -q "Error initialising sound system" "$t/game.err" || fail "the sound error is not on standard error"
wait_game "the game went on after the sound failure"
[ "$rc" -eq 1 ] || fail "exit code $rc after the sound failure, not 1"
[ ! -e "$t/bin/data/zixa.hi" ] || fail "the high-score file was touched after the sound failure"
echo "PASS"
