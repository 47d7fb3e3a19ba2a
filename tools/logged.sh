# Sourced by the scripts that build the libraries for another platform: logged LOG COMMAND...
# runs the command with its output added to LOG; when it fails, shows the end of LOG, says
# which command failed and where the whole output is, and ends the script.
logged() {
  log=$1
  shift
  if ! "$@" >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "$(basename "$0"): failed: $* (the whole output is in $log)" >&2
    exit 1
  fi
}
