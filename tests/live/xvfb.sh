# Sourced by the live tests. start_xvfb FIRST LAST LOG starts a 1920 x 1080 24-bit Xvfb on
# the first free display number from FIRST to LAST (each test its own range, so that tests
# running side by side do not meet), exports DISPLAY, waits until it answers and leaves its
# process id in $xvfb.
start_xvfb() {
  local display="" n
  for n in $(seq "$1" "$2"); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
  done
  [ -n "$display" ] || { echo "no free X display number"; exit 1; }
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$3" 2>&1 &
  xvfb=$!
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
