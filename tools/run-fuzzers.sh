#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build folder for a bounded time on its seed corpus.
#   tools/run-fuzzers.sh BUILD_DIR SECONDS
# New inputs that reach new code go to BUILD_DIR/corpus/<target> (the seeds in fuzz/corpus stay
# as they are); a crash leaves its input in BUILD_DIR/artifacts/<target>/ and fails the run.
set -uo pipefail
build=${1:?build folder}
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
summary=()
shopt -s nullglob
targets=("$build"/fuzzers/*_fuzz)
if [ ${#targets[@]} -eq 0 ]; then
  echo "run-fuzzers: no fuzz targets in $build/fuzzers" >&2
  exit 1
fi
for bin in "${targets[@]}"; do
  name=$(basename "$bin")
  seeds="$root/fuzz/corpus/$name"
  work="$build/corpus/$name"
  artifacts="$build/artifacts/$name/"
  mkdir -p "$work" "$artifacts"
  [ -d "$seeds" ] || { echo "run-fuzzers: $name has no seed corpus in fuzz/corpus/$name" >&2; status=1; continue; }
  log="$build/$name.log"
  echo "== $name: $seconds s"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "$work" "$seeds" >"$log" 2>&1
  rc=$?
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  line=$(printf '%-20s %12s executions %8s per second' "$name" "${execs:-?}" "${rate:-?}")
  if [ $rc -ne 0 ]; then
    line="$line  FAILED (exit $rc, see $log)"
    grep -m 5 -E 'ERROR|broken promise|runtime error' "$log" >&2
    status=1
  fi
  echo "$line"
  summary+=("$line")
done
echo "== fuzz summary"
printf '%s\n' "${summary[@]}"
exit $status
