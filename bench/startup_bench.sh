#!/usr/bin/env bash
# Start-up cost: from exec to the first presented frame of the headless game
# (zixa --headless --frames 1: settings, masks, high scores, both archives, one title
# frame), beside a program that only starts Allegro, timed over the same number of runs
# in one go. Run from the build folder (the game reads data/ from the working directory):
#   bash ../bench/startup_bench.sh [RUNS]
set -euo pipefail

runs=${1:-20}
game=./zixa
bare=./bench/bare_allegro
for exe in "$game" "$bare"; do
    [[ -x $exe ]] || { echo "startup_bench: $exe not built (run from the build folder)" >&2; exit 1; }
done
[[ -f data/zixa.dat && -f data/snd.dat ]] || { echo "startup_bench: no data/ archives here" >&2; exit 1; }

# Total wall time of RUNS runs of a command, in nanoseconds; fails on a non-zero exit.
time_runs() {
    local start end i
    start=$(date +%s%N)
    for ((i = 0; i < runs; i++)); do
        "$@" >/dev/null 2>&1 || { echo "startup_bench: '$*' failed" >&2; exit 1; }
    done
    end=$(date +%s%N)
    echo $((end - start))
}

# One warm-up of each, so both read from the page cache.
"$game" --headless --frames 1 >/dev/null 2>&1
"$bare" >/dev/null 2>&1

game_ns=$(time_runs "$game" --headless --frames 1)
bare_ns=$(time_runs "$bare")

awk -v g="$game_ns" -v b="$bare_ns" -v n="$runs" 'BEGIN {
    gm = g / n / 1e6; bm = b / n / 1e6;
    printf "startup runs=%d\n", n;
    printf "zixa --headless --frames 1  %.2f ms per run\n", gm;
    printf "bare_allegro                %.2f ms per run\n", bm;
    printf "ratio                       %.1f\n", gm / bm;
}'
