#!/usr/bin/env bash
# The mixed sound of the live demo does not clip: the first 9,000 frames of --autoplay, played
# in a window under Xvfb with the sound routed to a file, hold no full-scale output word,
# while the sound is plainly there (double hits, splats and arrivals in one frame included).
#
#   live_mix_test.sh GAME [OUT.raw]   (OUT.raw keeps the mixed sound for a listen)
set -u
game=$1
keep=${2:-}
build=$(pwd)
frames=9000
for tool in Xvfb xdpyinfo od; do
  command -v "$tool" >/dev/null || { echo "live test needs $tool (make test installs it)"; exit 1; }
done

. "$(dirname "$0")/xvfb.sh"
live_start zixa-mix 191 240
ln -s "$game" "$t/bin/zixa"
cp "$build/zixa.cfg" "$t/bin/zixa.cfg"
sed -i 's/^windowed = .*/windowed = 1/; s/^volume = .*/volume = 255/' "$t/bin/zixa.cfg"

fail() { echo "FAIL: $*"; [ -f "$t/game.err" ] && sed 's/^/  game: /' "$t/game.err" | tail -20; exit 1; }

(cd "$build" && HOME="$t/home" XDG_DATA_HOME="$t/home/.local/share" exec "$t/bin/zixa" --windowed --scale 1 \
  --autoplay --frames "$frames" --trace "$t/trace.txt" >"$t/game.out" 2>"$t/game.err") &
game_pid=$!
# About 100 frames a second: the run takes a minute and a half; give it three.
for _ in $(seq 1 1800); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the demo did not end after $frames frames"
wait "$game_pid"; rc=$?; game_pid=""
[ "$rc" -eq 0 ] || fail "exit code $rc after --frames $frames"
last=$(awk '$2 == "frame" { n = $1 } END { print n + 0 }' "$t/trace.txt")
[ "$last" -eq "$frames" ] || fail "the demo ended at frame $last"
street=$(grep -c ' frame street ' "$t/trace.txt")
[ "$street" -gt 1000 ] || fail "the demo spent only $street frames in the street"
[ -s "$t/sound.raw" ] || fail "no sound reached the ALSA device"
[ -n "$keep" ] && cp "$t/sound.raw" "$keep"

# The device file holds unsigned 16-bit words (silence 0x8000): a clipped word is 0 or 65535.
# Bursts are runs of full-scale words less than 10 ms (441 stereo words) apart.
read -r words loud full bursts peak <<<"$(od -An -v -tu2 "$t/sound.raw" | awk '
  { for (i = 1; i <= NF; i++) { n++; d = $i - 32768; if (d < 0) d = -d; if (d > peak) peak = d
      if (d > 1024) loud++
      if ($i == 0 || $i == 65535) { full++; if (n - last > 441) bursts++; last = n } } }
  END { print n + 0, loud + 0, full + 0, bursts + 0, peak + 0 }')"
echo "mix: $words words in $frames frames ($street in the street), $loud more than 1024 from the midpoint," \
     "peak $peak, $full full-scale words in $bursts bursts"
[ "$loud" -gt 100000 ] || fail "the demo's sound is nearly silent: the measure cannot see a clip"
[ "$full" -eq 0 ] || fail "the mix clips: $full full-scale words in $bursts bursts"
echo "PASS"
