#!/usr/bin/env bash
# The API reference: Doxygen over the public headers, the overview pages in
# docs/ and the README. Every warning, such as a public name without its
# documentation, fails the stage.
set -euo pipefail
rm -rf build/docs
mkdir -p build/docs
# The version is the project's, as the build's reference has it.
. scripts/lib/project-version.sh
version="$(project_version)"
{ cat docs/Doxyfile; echo "PROJECT_NUMBER = $version"; } | doxygen -
{ cat docs/Doxyfile.dotnet; echo "PROJECT_NUMBER = $version"; } | doxygen -
test -s build/docs/html/dotnet/index.html
test -s build/docs/html/index.html
echo "reference: build/docs/html/index.html"
