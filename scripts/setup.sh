#!/usr/bin/env bash
# Installs what the build, the tests and the demo need on Debian 12 (apt-get only).
# Each file in scripts/packages/ lists the Debian packages of one part of the project.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

mapfile -t wanted < <(cat "$here"/packages/*.txt | sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)

missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
# The package lists are refreshed every time: a machine may be new, or its lists old.
$sudo apt-get update -qq
if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Commit subjects are checked as they are written (scripts/hooks/commit-msg).
if git -C "$here/.." rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$here/.." config core.hooksPath scripts/hooks
fi
