# Sourced by the live tests: start_xvfb FIRST LAST LOG starts a 1920 x 1080 24-bit Xvfb on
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
