#!/bin/sh
# Builds the Debian source package and its binary packages from a copy of the project's
# tracked files (in a checkout without git: its files but the build folders), so that the
# checkout and its build/ stay as they are. In OUT: zixa-VERSION/, the copy the packages are
# built in; zixa_VERSION.orig.tar.xz, that copy without debian/; the .dsc with the Debian
# tarball; zixa_VERSION-REVISION_ARCH.deb and zixa-data_VERSION-REVISION_all.deb; build.log.
#
#   make_deb.sh OUT JOBS
set -eu
out=$1
jobs=$2
version=$(dpkg-parsechangelog -SVersion)
upstream=${version%-*}
# The tarball's times are the changelog entry's, so that it is the same on every build.
stamp=$(dpkg-parsechangelog -STimestamp)
src=$out/zixa-$upstream
rm -rf "$out"/src "$src"
mkdir -p "$src"
if git rev-parse --show-toplevel >/dev/null 2>&1; then
  git ls-files -z --cached |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$src"
else
  tar --exclude='./build' --exclude='./build-*' -cf - . | tar -xf - -C "$src"
fi
chmod -R u+rwX,go=rX "$src"
rm -f "$out"/zixa_* "$out"/zixa-data_* "$out"/zixa-dbgsym_*
tar --sort=name --mtime="@$stamp" --owner=0 --group=0 --numeric-owner --exclude="zixa-$upstream/debian" \
  -C "$out" -cf - "zixa-$upstream" | xz -6 -T1 >"$out/zixa_$upstream.orig.tar.xz"
(cd "$src" && dpkg-buildpackage -us -uc -j"$jobs") >"$out/build.log" 2>&1 || {
  tail -40 "$out/build.log" | cut -c1-300
  echo "dpkg-buildpackage failed; the whole log is $out/build.log"
  exit 1
}
grep -E '^dpkg-(source|deb): ' "$out/build.log" || true
# The package's own build tree is not needed once the packages are made.
rm -rf "$src"/obj-*
