#!/bin/sh
# Installs the Debian packages named on the command line that are not installed yet:
# `apt-get update` once, then `apt-get install`, as root or through sudo, waiting for
# another apt that holds the package locks.
set -eu
missing=""
for p in "$@"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
echo "Installing Debian packages:$missing"
if [ "$(id -u)" -eq 0 ]; then
  run=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run="sudo"
elif command -v sudo >/dev/null 2>&1; then
  echo "sudo will ask for your password to install them."
  run="sudo"
else
  echo "These packages are missing:$missing" >&2
  echo "Install them as root (apt-get install$missing), or run make as root or with sudo available." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# Another apt (an upgrade the system runs by itself, another build) may hold the package
# locks for a while: wait for it rather than fail.
wait_lock="-o DPkg::Lock::Timeout=600"
# shellcheck disable=SC2086
$run apt-get $wait_lock update
# shellcheck disable=SC2086
$run apt-get $wait_lock install -y --no-install-recommends $missing
