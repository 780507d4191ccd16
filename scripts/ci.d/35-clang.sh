#!/usr/bin/env bash
# The whole project built with clang as well, warnings as errors, and its tests.
set -euo pipefail
cmake --preset clang
cmake --build --preset clang
ctest --preset clang
