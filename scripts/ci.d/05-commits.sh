#!/usr/bin/env bash
# Every commit since the one that added the commit-msg hook has a subject
# that the hook accepts.
set -euo pipefail
. scripts/lib/check-subject.sh

# The hook itself, on messages as git hands them to it.
hook_case() {  # hook_case <expected exit> <message>
  local message
  message="$(mktemp)"
  printf '%b' "$2" >"$message"
  local status=0
  bash scripts/hooks/commit-msg "$message" >/dev/null 2>&1 || status=$?
  rm -f "$message"
  if [ "$status" -ne "$1" ]; then
    echo "commit-msg hook: exit $status, expected $1, for: $2"
    exit 1
  fi
}
hook_case 0 'Add the commit-msg hook\n\nWhy it is there.\n'
hook_case 0 '# comment\n\nFix the lock of a node\n'
hook_case 0 "$(printf 'A%.0s' {1..72})\n"
hook_case 1 "$(printf 'A%.0s' {1..73})\n"
hook_case 1 'Fix the lock; add a test\n'
hook_case 1 '\n# only a comment\n'
first="$(git log --diff-filter=A --format=%H -- scripts/hooks/commit-msg | tail -n 1)"
if [ -z "$first" ]; then
  echo "commits: the commit that added the hook is not in this clone, nothing checked"
  exit 0
fi
range="$first^..HEAD"
if ! git rev-parse -q --verify "$first^" >/dev/null; then range="HEAD"; fi
bad=0
checked=0
while IFS=$'\t' read -r hash subject; do
  checked=$((checked + 1))
  if ! why="$(check_subject "$subject")"; then
    echo "commit ${hash:0:10}: $why"
    bad=1
  fi
done < <(git log --format='%H%x09%s' "$range")
echo "commits: $checked subjects checked"
exit "$bad"
