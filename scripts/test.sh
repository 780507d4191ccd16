#!/usr/bin/env bash
# Sets the machine up, then builds and runs every test of the project.
# Each stage in scripts/ci.d/ runs in name order; the first failure stops the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
for stage in scripts/ci.d/*.sh; do
  echo "=== ${stage##*/}"
  bash "$stage"
done
echo "=== all stages passed"
