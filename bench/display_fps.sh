#!/usr/bin/env bash
# Live frame rate of the demo in each display mode under Xvfb: a 1x window, a 4x window and
# full screen at the desktop's size, side by side. Each rate comes from two runs of the
# demo (--autoplay --frames SHORT and LONG): the difference of their wall times over the
# difference of their frames, so start-up does not count. Run from the build folder:
#   bash ../bench/display_fps.sh [LONG_FRAMES] [WIDTHxHEIGHT]
set -euo pipefail

long=${1:-1500}
short=200
size=${2:-1920x1080}
game=./zixa
[[ -x $game && -f zixa.cfg && -d data ]] || { echo "display_fps: run from the build folder" >&2; exit 1; }
for tool in Xvfb xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "display_fps: needs $tool" >&2; exit 1; }
done

display=""
for n in $(seq 150 199); do
    if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=":$n"; break; fi
done
[[ -n $display ]] || { echo "display_fps: no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait 2>/dev/null' EXIT
export DISPLAY=$display
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Wall time in nanoseconds of one live demo run of N frames with the given options.
run_ns() {
    local frames=$1; shift
    local start end
    start=$(date +%s%N)
    "$game" --autoplay --frames "$frames" "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $((end - start))
}

rate() {
    local a b
    run_ns "$short" "$@" >/dev/null   # warm-up
    a=$(run_ns "$short" "$@")
    b=$(run_ns "$long" "$@")
    awk -v a="$a" -v b="$b" -v f=$((long - short)) 'BEGIN { printf "%.1f", f / ((b - a) / 1e9) }'
}

w1=$(rate --windowed --scale 1)
w4=$(rate --windowed --scale 4)
fs=$(rate --fullscreen)
echo "display_fps desktop=$size frames=$((long - short))"
echo "1x window            $w1 fps"
echo "4x window            $w4 fps"
echo "desktop full screen  $fs fps"
awk -v a="$w1" -v b="$w4" -v c="$fs" 'BEGIN {
    lo = a; hi = a; if (b < lo) lo = b; if (c < lo) lo = c; if (b > hi) hi = b; if (c > hi) hi = c;
    printf "spread               %.1f %%\n", (hi - lo) / hi * 100 }'
