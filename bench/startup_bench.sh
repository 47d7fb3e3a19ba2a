#!/usr/bin/env bash
# Start-up cost: from exec to the first presented frame of the headless game
# (zixa --headless --frames 1: settings, masks, high scores, the graphics archive, one
# title frame; the rest loads after it), beside a program that only starts Allegro: the
# medians of the same number of runs of each, taken in turn. Run from the build folder
# (the game reads data/ from the working directory):
#   bash ../bench/startup_bench.sh [RUNS]
set -euo pipefail

runs=${1:-20}
game=./zixa
bare=./bench/bare_allegro
for exe in "$game" "$bare"; do
    [[ -x $exe ]] || { echo "startup_bench: $exe not built (run from the build folder)" >&2; exit 1; }
done
[[ -f data/zixa.dat && -f data/snd.dat ]] || { echo "startup_bench: no data/ archives here" >&2; exit 1; }

# Wall time of one run of a command, in nanoseconds; fails on a non-zero exit.
time_run() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo "startup_bench: '$*' failed" >&2; exit 1; }
    end=$(date +%s%N)
    echo $((end - start))
}

# One warm-up of each, so both read from the page cache.
"$game" --headless --frames 1 >/dev/null 2>&1
"$bare" >/dev/null 2>&1

# The two alternate, so that a change in the machine's load falls on both alike; the
# medians are compared.
game_times=()
bare_times=()
for ((i = 0; i < runs; i++)); do
    game_times+=("$(time_run "$game" --headless --frames 1)")
    bare_times+=("$(time_run "$bare")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
game_ns=$(median "${game_times[@]}")
bare_ns=$(median "${bare_times[@]}")

awk -v g="$game_ns" -v b="$bare_ns" -v n="$runs" 'BEGIN {
    gm = g / 1e6; bm = b / 1e6;
    printf "startup runs=%d (medians)\n", n;
    printf "zixa --headless --frames 1  %.2f ms per run\n", gm;
    printf "bare_allegro                %.2f ms per run\n", bm;
    printf "ratio                       %.1f\n", gm / bm;
}'
