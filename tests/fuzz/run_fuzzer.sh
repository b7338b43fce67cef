#!/usr/bin/env bash
# Runs one libFuzzer target for a while, starting from its seeds, which it only reads: the
# inputs it adds go to a temporary folder, removed at the end, and so does anything the target
# writes below TMPDIR. An input that fails is kept in FINDINGS_DIR; the run then fails.
# Usage: run_fuzzer.sh FUZZER SECONDS SEED_DIR FINDINGS_DIR [libFuzzer options...]
set -euo pipefail
if [ "$#" -lt 4 ]; then
  echo "usage: $0 FUZZER SECONDS SEED_DIR FINDINGS_DIR [libFuzzer options...]" >&2
  exit 2
fi
fuzzer="$1"
seconds="$2"
seeds="$3"
findings="$4"
shift 4

work="$(mktemp -d "${TMPDIR:-/tmp}/halvane-fuzz.XXXXXX")"
trap 'rm -rf -- "$work"' EXIT
mkdir -p -- "$work/corpus" "$work/tmp" "$findings"

TMPDIR="$work/tmp" "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$findings/" "$@" "$work/corpus" "$seeds"
