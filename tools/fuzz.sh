#!/bin/sh
# Runs every fuzz target of BUILD_DIR for SECONDS seconds each, from the seed corpus in
# tests/fuzz/corpus (read only) and a working corpus in BUILD_DIR/corpus. Fails on the
# first crash, leak, hang (10 s on one input) or failed check; prints each target's runs.
#   tools/fuzz.sh BUILD_DIR SECONDS
set -eu
build=$1
seconds=$2
seeds=$(dirname "$0")/../tests/fuzz/corpus
status=0
for target in fuzz_highscore_file fuzz_highscore_table fuzz_masks fuzz_script fuzz_command_line fuzz_manifest \
    fuzz_archive; do
  work="$build/corpus/$target"
  mkdir -p "$work" "$build/artifacts"
  log="$build/$target.log"
  target_seeds="$seeds/$target"
  extra=""
  if [ "$target" = fuzz_archive ]; then
    # The archives the build forged are the seeds; whole archives need room.
    target_seeds="$build/seeds/$target"
    mkdir -p "$target_seeds"
    cp "$build/data/zixa.dat" "$build/data/snd.dat" "$target_seeds/"
    extra="-max_len=4194304"
  fi
  if "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 $extra \
      -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "$work" "$target_seeds" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$target: ${runs:-?} runs in $seconds s, no crash, leak or hang"
  else
    echo "$target: FAILED (see $log; the input is in $build/artifacts/)"
    grep -E "ERROR|check failed|SUMMARY|Test unit written" "$log" | head -5
    status=1
  fi
done
exit $status
