#!/usr/bin/env bash
# Builds every fuzzer of tests/fuzz/ with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each in turn for SECONDS (default 60) from its seeds in
# tests/fuzz/corpus/<target>/, which are only read. Fails when any fuzzer finds an input that
# crashes, hangs or breaks a property of its parser; such inputs are kept in
# BUILD_DIR/fuzz-findings/<target>/. Once the fault is fixed, an input goes to
# tests/fuzz/regressions/<target>/, which the test suite replays.
# Usage: scripts/fuzz.sh [SECONDS]; HALVANE_FUZZ_BUILD_DIR names the build directory
# (default build-fuzz/).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [SECONDS]" >&2
  exit 2
fi
build_dir="${HALVANE_FUZZ_BUILD_DIR:-$here/build-fuzz}"

"$here/scripts/setup.sh" "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DHALVANE_BUILD_BENCH=OFF \
  -DHALVANE_BUILD_GUI=OFF
if ! command -v clang++ >/dev/null && ! command -v clang++-14 >/dev/null; then
  echo "clang++ is not installed: no fuzzer can be built" >&2
  exit 1
fi

targets=()
for harness in "$here"/tests/fuzz/*_fuzz.cpp; do
  name="$(basename "$harness" .cpp)"
  targets+=("$name")
done
cmake --build "$build_dir" --target "${targets[@]}"

failed=()
for target in "${targets[@]}"; do
  echo "=== $target: ${seconds} s"
  if ! "$here/tests/fuzz/run_fuzzer.sh" "$build_dir/bin/$target" "$seconds" \
    "$here/tests/fuzz/corpus/$target" "$build_dir/fuzz-findings/$target"; then
    failed+=("$target")
  fi
done

if ((${#failed[@]})); then
  echo "Findings (in $build_dir/fuzz-findings/): ${failed[*]}" >&2
  exit 1
fi
echo "No findings in ${#targets[@]} fuzzers."
