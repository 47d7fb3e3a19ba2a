# Sourced by the live tests. start_xvfb FIRST LAST LOG starts a 1920 x 1080 24-bit Xvfb on
# the first free display number from FIRST to LAST (each test its own range, so that tests
# running side by side do not meet), exports DISPLAY, waits until it answers and leaves its
# process id in $xvfb. Two runs of one test may pick the same free number at once: only the
# server whose process id the display's lock file holds has it, and the other tries the next.
start_xvfb() {
  local display="" n lock
  for n in $(seq "$1" "$2"); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$3" 2>&1 &
    xvfb=$!
    for _ in $(seq 1 50); do
      lock=$(tr -dc 0-9 2>/dev/null <"/tmp/.X$n-lock")
      if [ -n "$lock" ] || ! kill -0 "$xvfb" 2>/dev/null; then break; fi
      sleep 0.1
    done
    if [ "$lock" = "$xvfb" ] && kill -0 "$xvfb" 2>/dev/null; then display=":$n"; break; fi
    kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; xvfb=""
  done
  [ -n "$display" ] || { echo "no free X display number"; exit 1; }
  export DISPLAY=$display
  for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}

# live_start NAME FIRST LAST: a temporary folder $t with bin/data/ and home/, whose
# .asoundrc routes the ALSA default device into the file $t/sound.raw, and an Xvfb from
# start_xvfb FIRST LAST. At exit the game ($game_pid, when set) and the X server are ended
# and $t is removed.
live_start() {
  t=$(mktemp -d -t "$1-XXXXXX")
  mkdir -p "$t/bin/data" "$t/home"
  cat > "$t/home/.asoundrc" <<ASOUND
pcm.!default { type file; slave.pcm "null"; file "$t/sound.raw"; format "raw" }
ASOUND
  game_pid=""
  xvfb=""
  trap live_cleanup EXIT
  start_xvfb "$2" "$3" "$t/xvfb.log"
}

live_cleanup() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$t"
}

# Waits for the game's window (the one titled ZIXA), its id in $win; the test's fail() ends
# the run when the game ($game_pid) ends first or no window comes.
find_window() {
  win=""
  for _ in $(seq 1 100); do
    win=$(xdotool search --name '^ZIXA$' 2>/dev/null | head -n 1)
    [ -n "$win" ] && return 0
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window appeared"
    sleep 0.1
  done
  fail "no ZIXA window appeared"
}

# Waits up to 5 s for the game to write $1 to its standard error ($t/game.err).
wait_err() {
  for _ in $(seq 1 50); do grep -q "$1" "$t/game.err" && return 0; sleep 0.1; done
  return 1
}
