#!/usr/bin/env bash
# Every figure of the frame-cost table in one run, each beside the floor frame (clear,
# background copy, present) measured in the same run:
#   street frame (full actor table) and boss final-wave frame, with their heap allocations
#   per frame (zixa_bench); the whole game replaying the demo's recorded script and playing
#   the demo itself (--timedemo, per frame); the start-up against a bare Allegro start.
# Run from the build folder:  bash ../bench/figures.sh [REPETITIONS]
set -euo pipefail

reps=${1:-5}
for exe in ./zixa ./bench/zixa_bench ./bench/bare_allegro; do
    [[ -x $exe ]] || { echo "figures: $exe not built (run from the build folder)" >&2; exit 1; }
done
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The demo's keys, recorded once, replayed below; the high-score table is kept aside so
# that every run starts from the same one.
hi=data/zixa.hi
[[ -f $hi ]] && cp "$hi" "$work/hi.keep"
restore_scores() { if [[ -f $work/hi.keep ]]; then cp "$work/hi.keep" "$hi"; else rm -f "$hi"; fi; }
./zixa --headless --autoplay --record "$work/demo.script" >/dev/null
restore_scores

./bench/zixa_bench --benchmark_filter='BM_FloorFrame|BM_StreetFrameFullTable|BM_BossFinalWaveFrame' \
    --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true >"$work/bench.txt" 2>/dev/null

# The median of REPS timedemo runs, in seconds per frame, and the median demo-player share.
timedemo() {
    local i
    for ((i = 0; i < reps; i++)); do
        ./zixa --headless --timedemo "$@"
        restore_scores
    done >"$work/td.txt"
    awk '/^timedemo frames=/ { split($2, f, "="); split($3, s, "="); print s[2] / f[2] }' "$work/td.txt" |
        sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
script_td=$(timedemo --script "$work/demo.script")
auto_td=$(timedemo --autoplay)
share=$(awk '/demo_player/ { split($4, s, "="); print s[2] }' "$work/td.txt" | sort -g |
        awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')

startup=$(bash "$here/startup_bench.sh" 20)

awk -v script_td="$script_td" -v auto_td="$auto_td" -v share="$share" -v startup="$startup" '
    /_median/ {
        name = $1; sub(/_median$/, "", name);
        t[name] = $2 * ($3 == "us" ? 1000 : $3 == "ms" ? 1e6 : 1);
        for (i = 4; i <= NF; i++) if ($i ~ /^allocs_per_frame=/) { split($i, a, "="); allocs[name] = a[2] }
    }
    END {
        floor = t["BM_FloorFrame"];
        printf "%-52s %12s %8s %8s\n", "figure", "median", "ratio", "goal";
        printf "%-52s %9.1f us %8s\n", "floor frame (clear, background, present)", floor / 1e3, "1.0";
        printf "%-52s %9.1f us %7.1fx %8s\n", "whole game, the demo'\''s recorded script (--timedemo)",
               script_td * 1e6, script_td * 1e9 / floor, "<= 3x";
        printf "%-52s %9.1f us %7.1fx %8s   demo player %s\n", "whole game, --autoplay --timedemo",
               auto_td * 1e6, auto_td * 1e9 / floor, "<= 4x", share;
        printf "%-52s %9.1f us %7.1fx %8s\n", "street frame, full actor table",
               t["BM_StreetFrameFullTable"] / 1e3, t["BM_StreetFrameFullTable"] / floor, "<= 2.5x";
        printf "%-52s %9.1f us %7.1fx %8s\n", "boss final-wave frame",
               t["BM_BossFinalWaveFrame"] / 1e3, t["BM_BossFinalWaveFrame"] / floor, "<= 3x";
        printf "%-52s %12s %8s %8s\n", "heap allocations per street / boss frame",
               (allocs["BM_StreetFrameFullTable"] == "" ? "?" : allocs["BM_StreetFrameFullTable"]) " / " \
               (allocs["BM_BossFinalWaveFrame"] == "" ? "?" : allocs["BM_BossFinalWaveFrame"]), "", "0";
        n = split(startup, lines, "\n");
        for (i = 1; i <= n; i++) {
            if (lines[i] ~ /^zixa/) { split(lines[i], w, " "); game_ms = w[5] }
            if (lines[i] ~ /^ratio/) { split(lines[i], w, " "); ratio = w[2] }
        }
        printf "%-52s %9.2f ms %7.1fx %8s\n", "start-up to the first frame, against a bare Allegro",
               game_ms, ratio, "<= 10x";
    }' "$work/bench.txt"
