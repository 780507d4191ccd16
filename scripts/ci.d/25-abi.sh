#!/usr/bin/env bash
# The C ABI of each library against its record in abi/ (scripts/c-abi.sh).
set -euo pipefail
bash scripts/c-abi.sh check
