# Sourced by the live tests: what the live trace of a running game shows. The game's pace
# depends on the machine's load (and on a sanitized build's cost), so the tests wait for
# what the trace shows, never for a fixed time.

# The screen of the last frame in the trace $1.
last_screen() { awk '$2 == "frame" { s = $3 } END { print s }' "$1"; }

# Waits up to $3 seconds for the trace $1 to show the screen $2; false when it does not.
wait_screen() {
  local n
  for n in $(seq 1 $(($3 * 10))); do [ "$(last_screen "$1")" = "$2" ] && return 0; sleep 0.1; done
  return 1
}

# The last frame number written to the trace $1.
last_frame() { awk '$2 == "frame" { n = $1 } END { print n + 0 }' "$1"; }

# Waits up to $3 seconds for $2 more frames in the trace $1 (what lasts a number of frames
# lasts longer on a slow run); false when they do not come.
wait_frames() {
  local until=$(($(last_frame "$1") + $2)) n
  for n in $(seq 1 $(($3 * 10))); do [ "$(last_frame "$1")" -ge "$until" ] && return 0; sleep 0.1; done
  return 1
}
