# Sourced by the CI stages: project_version prints the version that the
# top CMakeLists.txt gives the project (project(... VERSION x.y.z ...)).
project_version() {
  sed -n 's/^  VERSION \([0-9.]*\)$/\1/p' CMakeLists.txt
}
