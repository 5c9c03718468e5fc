#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for FUZZ_SECONDS each, one after the other:
#   scripts/run-fuzz.sh <fuzz build folder> [target...]
# Each starts from the committed corpus, the kept regressions and the seeds the build wrote; what it
# adds goes to <build>/fuzz-corpus/<target>, and an input that crashes, hangs, leaks or reserves too much
# memory goes to <build>/fuzz-findings/<target>/. Minimise a finding with the program's -minimize_crash=1
# and keep it in fuzz/regressions/<target>/ once the reader is mended.
set -uo pipefail

build=${1:?usage: run-fuzz.sh <fuzz build folder> [target...]}
shift
source_dir=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
targets=("$@")
# Without names, every fuzz program the build made.
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$build"/bin/fuzz_*; do
    [ -x "$program" ] && targets+=("${program##*/fuzz_}")
  done
fi

# The inputs are written as files for each run: a memory-backed folder keeps that cheap.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
export LSAN_OPTIONS="suppressions=$source_dir/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
failed=()
for target in "${targets[@]}"; do
  program="$build/bin/fuzz_$target"
  work="$build/fuzz-corpus/$target"
  findings="$build/fuzz-findings/$target"
  mkdir -p "$work" "$findings"
  inputs=("$work")
  for folder in "$source_dir/fuzz/corpus/$target" "$source_dir/fuzz/regressions/$target" "$build/fuzz-seeds/$target"; do
    [ -d "$folder" ] && inputs+=("$folder")
  done
  echo "== fuzz_$target for ${seconds}s"
  # Leak checks after every input cost more than the reading itself (the kernel's caches grow on first
  # use, which the fuzzer takes for a leak); FUZZ_FLAGS=-detect_leaks=1 turns them on.
  "$program" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=10 -detect_leaks=0 \
    -dict="$source_dir/fuzz/dict/$target.dict" -artifact_prefix="$findings/" -print_final_stats=1 \
    ${FUZZ_FLAGS:-} "${inputs[@]}" 2>&1 | tee "$build/fuzz-$target.log" \
    | grep -E '^(#[0-9]+[[:space:]]+(INITED|DONE)|==[0-9]+==ERROR|SUMMARY|stat::|artifact_prefix|Test unit written)' 
  status=${PIPESTATUS[0]}
  if [ "$status" -ne 0 ]; then
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz findings in: ${failed[*]} (see $build/fuzz-findings/)"
  exit 1
fi
echo "no findings"
