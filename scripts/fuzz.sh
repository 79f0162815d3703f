#!/usr/bin/env bash
# Runs every reader's fuzzing harness (or only the readers named after the
# seconds) for the given number of seconds, each on its own corpus (kept in
# the build folder between runs, seeded from backend/fuzz/seeds). Prints
# executions per reader; fails on the first crash, leak, sanitizer finding
# or broken property, leaving the input in <build folder>/crashes.
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: scripts/fuzz.sh <build folder> <seconds per reader> [reader...]"
build_dir=${1:?$usage}
seconds=${2:?$usage}
shift 2
readers=(document index preferences bridge_message update_manifest report_queue report_text)
if [ $# -gt 0 ]; then readers=("$@"); fi

mkdir -p "$build_dir/crashes"
for reader in "${readers[@]}"; do
  corpus="$build_dir/corpus/$reader"
  mkdir -p "$corpus"
  log="$build_dir/fuzz-$reader.log"
  if ! "$build_dir/backend/fuzz/fuzz_$reader" "$corpus" backend/fuzz/seeds/"$reader" \
      -dict=backend/fuzz/json.dict -max_total_time="$seconds" -max_len=65536 -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build_dir/crashes/$reader-" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz: $reader FAILED (log: $log)" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz: $reader: $runs executions in ${seconds} s, no crash"
done
