#!/usr/bin/env bash
# The bash completion of krn: commands, the options of each command read from
# its own --help, and the values of --format and --overwrite.
#   bash_completion_test.sh KRN COMPLETION_FILE
# Exits 77 (skipped) without the bash-completion package.
krn=$1 completion=$2
if [[ ! -r /usr/share/bash-completion/bash_completion ]]; then
  echo "skipped: the bash-completion package is not installed"
  exit 77
fi
# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion
# shellcheck disable=SC1090
source "$completion"
complete_line() {
  COMP_WORDS=("$krn" "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _krn
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}
failed=0 passed=0
expect() {
  local got
  got=$(complete_line "${@:2}")
  if [[ " $got" == *" $1 "* ]]; then
    passed=$((passed + 1))
  else
    echo "FAILED: '${*:2}' offers no '$1' (offers: $got)"
    failed=$((failed + 1))
  fi
}
refuse() {
  local got
  got=$(complete_line "${@:2}")
  if [[ " $got" == *" $1 "* ]]; then
    echo "FAILED: '${*:2}' offers '$1' (offers: $got)"
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
}
expect decrypt de
expect help h
expect --quality decrypt --q
expect --overwrite convert --ov
refuse --jobs convert --j
expect tif decrypt --format t
expect skip encrypt --overwrite s
expect info help i
echo "$passed passed, $failed failed"
((failed == 0))
