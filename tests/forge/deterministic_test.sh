#!/usr/bin/env bash
# The forge is deterministic: forging again, in another folder, gives archives byte-equal to
# the ones the build made.
set -eu
assetgen=$1
password=$2
dat=$3
built=$4
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
"$assetgen" "$t/data" "$t/work" "$password" "$dat" >"$t/log" 2>&1 || { cat "$t/log"; exit 1; }
for f in zixa.dat snd.dat zixa.dat.manifest snd.dat.manifest contact_sheet.png icons/zixa-16.png \
         icons/zixa-32.png icons/zixa-48.png icons/zixa-64.png icons/zixa-128.png icons/zixa-256.png; do
  cmp "$t/data/$f" "$built/$f" || { echo "FAIL: $f differs from the build's"; exit 1; }
done
echo "PASS: zixa.dat, snd.dat, their manifests, the contact sheet and the icons are byte-equal"
