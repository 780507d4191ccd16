#!/usr/bin/env bash
# check_subject <subject>: prints why a commit subject is refused and returns
# 1, or returns 0. A subject says what one commit does in at most 72
# characters; a semicolon is the sign of several changes in one commit.
check_subject() {
  local subject="$1"
  if [ -z "$subject" ]; then
    echo "the subject is empty"
    return 1
  fi
  if [ "${#subject}" -gt 72 ]; then
    echo "the subject has ${#subject} characters, more than 72: \"$subject\""
    return 1
  fi
  if [[ "$subject" == *";"* ]]; then
    echo "the subject joins changes with a semicolon (one change per commit): \"$subject\""
    return 1
  fi
  return 0
}
