#!/usr/bin/env bash
# Each fuzz target for a short fixed number of runs from its seed corpus
# (fuzz/corpus/<target>/), so that a regression on known input shapes shows.
# New inputs go to a scratch directory, never into the repository.
set -euo pipefail
runs="${FUZZ_RUNS:-20000}"
cmake --preset fuzz
cmake --build --preset fuzz
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# The writing targets flush every file; a tmpfs keeps that fast.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
for corpus in fuzz/corpus/*/; do
  target="$(basename "$corpus")"
  echo "--- $target"
  mkdir -p "$scratch/$target"
  log="$scratch/$target.log"
  if ! "build/fuzz/fuzz/$target" -runs="$runs" -artifact_prefix=build/fuzz/ \
      "$scratch/$target" "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$target failed; the input is in build/fuzz/"
    exit 1
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE' "$log" || tail -n 1 "$log"
done
