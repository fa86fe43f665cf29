#!/usr/bin/env bash
# Runs every fuzz target of the native build, each starting from the seeds that the native
# build's write_fuzz_seeds writes into build-native/fuzz-seeds/<target>/. The targets share
# one time budget (seconds, default 240), split evenly, each getting at least 10 seconds;
# as many run at once as there are processors.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
budget=${1:-240}
status=0
shopt -s nullglob
targets=("$top"/build-native/fuzz/fuzz_*)
[ ${#targets[@]} -gt 0 ] || exit 0
seeder="$top/build-native/fuzz/write_fuzz_seeds"
if [ -x "$seeder" ]; then
  "$seeder" "$top/build-native/fuzz-seeds" || { echo "fuzz: writing the seeds FAILED"; status=1; }
else
  echo "fuzz: $seeder is missing: the targets start without seeds"; status=1
fi
secs=$(( budget / ${#targets[@]} ))
[ "$secs" -ge 10 ] || secs=10
# One target per processor at a time: the budget is the targets' time in all, the wall time
# that budget divided by the processors.
jobs=$(nproc)

fuzz_one() {
  local bin=$1 name corpus seeds artifacts
  name=$(basename "$bin")
  corpus="$top/build-native/fuzz-corpus/$name"
  mkdir -p "$corpus"
  seeds="$top/build-native/fuzz-seeds/$name"
  [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null
  # A failing input lands beside the log in the build folder, never in the source tree.
  artifacts="$top/build-native/fuzz-artifacts/$name/"
  mkdir -p "$artifacts"
  # An input that takes longer than the timeout fails like a crash. The profile-text look-up
  # runs on every poll of every client over a text anyone on the share can write: its target
  # grows each input to a MiB, which a linear look-up takes in milliseconds.
  local timeout=10
  case $name in
    fuzz_profile_text) timeout=3 ;;
  esac
  echo "fuzz: $name for ${secs}s"
  if ! "$bin" -max_total_time="$secs" -rss_limit_mb=2048 -timeout="$timeout" -print_final_stats=0 \
        -artifact_prefix="$artifacts" \
        "$corpus" > "$top/build-native/$name.log" 2>&1; then
    echo "fuzz: $name FAILED"; tail -40 "$top/build-native/$name.log"
    return 1
  fi
}

running=0
for bin in "${targets[@]}"; do
  fuzz_one "$bin" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
