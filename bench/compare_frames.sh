#!/usr/bin/env bash
# Did two builds draw the same pictures? Runs the whole demo in each (autoplayed, and the
# keys of one autoplayed run replayed as a script) with a checksum of every presented frame
# (frame_sums), and the headless trace, and compares them line by line.
# A manual step, not a test: any change of art or timing changes the lists, so only two
# builds side by side say whether a change kept every pixel.
# Run from one build folder, naming the other:  bash ../bench/compare_frames.sh OTHER_BUILD
set -euo pipefail

other=${1:?usage: compare_frames.sh OTHER_BUILD_FOLDER}
for dir in . "$other"; do
    for exe in zixa frame_sums; do
        [[ -x $dir/$exe ]] || { echo "compare_frames: $dir/$exe not built" >&2; exit 1; }
    done
done
other=$(cd "$other" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each run starts from the high-score table each build has now, and leaves it so.
run_all() {
    local dir=$1 out=$2 hi=$1/data/zixa.hi
    mkdir -p "$out"
    [[ -f $hi ]] && cp "$hi" "$out/hi.keep"
    restore() { if [[ -f $out/hi.keep ]]; then cp "$out/hi.keep" "$hi"; else rm -f "$hi"; fi; }
    (cd "$dir" && ./frame_sums --sums "$out/autoplay.sums" --headless --autoplay >/dev/null); restore
    (cd "$dir" && ./frame_sums --sums "$out/script.sums" --headless --script "$work/demo.script" >/dev/null); restore
    (cd "$dir" && ./zixa --headless --autoplay --trace "$out/trace.txt" >/dev/null); restore
}

hi=data/zixa.hi
[[ -f $hi ]] && cp "$hi" "$work/hi.keep"
./zixa --headless --autoplay --record "$work/demo.script" >/dev/null
if [[ -f $work/hi.keep ]]; then cp "$work/hi.keep" "$hi"; else rm -f "$hi"; fi

run_all "$PWD" "$work/this"
run_all "$other" "$work/other"
status=0
for f in autoplay.sums script.sums trace.txt; do
    if cmp -s "$work/this/$f" "$work/other/$f"; then
        echo "same     $f ($(wc -l <"$work/this/$f") lines)"
    else
        echo "DIFFERENT $f: first at line $(cmp "$work/this/$f" "$work/other/$f" | awk '{print $NF}')"
        status=1
    fi
done
exit $status
