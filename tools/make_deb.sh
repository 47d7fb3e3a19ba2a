#!/bin/sh
# Builds the Debian package from a copy of the project's files (tracked and new ones, no
# build folders), so that the checkout and its build/ stay as they are:
# OUT/src/ is the copy, OUT/zixa_VERSION-REVISION_ARCH.deb the package.
#
#   make_deb.sh OUT JOBS
set -eu
out=$1
jobs=$2
src=$out/src
rm -rf "$src"
mkdir -p "$src"
if git rev-parse --show-toplevel >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$src"
else
  tar --exclude='./build' --exclude='./build-*' -cf - . | tar -xf - -C "$src"
fi
rm -f "$out"/zixa_*.deb "$out"/zixa-dbgsym_*.deb "$out"/zixa_*.changes "$out"/zixa_*.buildinfo
(cd "$src" && dpkg-buildpackage -us -uc -b -j"$jobs")
# The package's own build tree is not needed once the package is made.
rm -rf "$src"/obj-*
