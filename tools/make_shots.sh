#!/usr/bin/env bash
# Regenerates the README's screenshots from the demo: one autoplayed run is traced, frames
# are picked from the trace (the menu, the middle of each street level, the boss stage),
# and a second run, identical since the demo is deterministic, captures them; the metainfo's
# pictures are also written at 4x (docs/shots/4x/).
# Run from the build folder:  bash ../tools/make_shots.sh [OUT_DIR]
set -euo pipefail
out=${1:-../docs/shots}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin/data"
ln -s "$(pwd)/zixa" "$work/bin/zixa"
cp zixa.cfg "$work/bin/"

"$work/bin/zixa" --headless --autoplay --trace "$work/trace.txt" >/dev/null

# name=frame pairs: the first frame of each pick, plus an offset into it.
picks=$(awk '
  $2 != "frame" { next }
  { split($0, f, " "); for (i = 4; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] } }
  $3 == "title" && v["tphase"] == 2 && !title { title = $1 + 40 }
  $3 == "menu" && !menu { menu = $1 + 5 }
  # a street frame a while into the level, with the hero striking and aliens about
  $3 == "street" && v["lf"] >= 1200 && v["pose"] != 4 && v["pose"] != 7 && v["live"] >= (v["level"] == 0 ? 2 : 3) &&
    !(v["level"] in lvl) { lvl[v["level"]] = $1 }
  $3 == "boss" && v["bf"] == 700 && !waves { waves = $1 }
  $3 == "gameover" && !over { over = $1 + 41 }
  $3 == "name" && !name { name = $1 + 120 }
  $3 == "boss" && v["bf"] == 5650 && !descent { descent = $1 }
  $3 == "boss" && v["bf"] == 6250 && !final { final = $1 }
  END {
    printf "demo-title=%d\n", title
    if (menu) printf "demo-menu=%d\n", menu
    for (l = 0; l < 5; l++) if (l in lvl) printf "demo-level%d=%d\n", l + 1, lvl[l]
    if (waves) printf "demo-boss=%d\n", waves
    if (descent) printf "demo-boss-descent=%d\n", descent
    if (final) printf "demo-boss-final=%d\n", final
    if (over) printf "demo-gameover=%d\n", over
    if (name) printf "demo-name=%d\n", name
  }' "$work/trace.txt")

frames=$(echo "$picks" | cut -d= -f2 | paste -sd, -)
"$work/bin/zixa" --headless --autoplay --capture "$work" --capture-at "$frames" >/dev/null
for p in $picks; do
  name=${p%%=*}
  n=${p#*=}
  cp "$work/frame-$(printf %06d "$n").png" "$out/$name.png"
  echo "$out/$name.png  (frame $n)"
done
# The pictures the AppStream metainfo shows, at 4x as the game shows them full screen
# (every pixel a 4 x 4 block; no date in the file, so that the same picture gives the same bytes).
mkdir -p "$out/4x"
for name in demo-level1 demo-title demo-menu demo-boss demo-name; do
  convert "$out/$name.png" -scale 400% -strip -define png:exclude-chunks=date,time "$out/4x/$name.png"
  echo "$out/4x/$name.png"
done
# The forge's contact sheet: every graphics object with its number.
cp data/contact_sheet.png "$out/contact-sheet.png"
echo "$out/contact-sheet.png"
