#!/usr/bin/env bash
# The API reference: Doxygen over the public headers, the overview pages in
# docs/ and the README. Every warning, such as a public name without its
# documentation, fails the stage.
set -euo pipefail
rm -rf build/docs
mkdir -p build/docs
doxygen docs/Doxyfile
test -s build/docs/html/index.html
echo "reference: build/docs/html/index.html"
