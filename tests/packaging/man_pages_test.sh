#!/usr/bin/env bash
# The man pages render without warnings and describe every option that the
# programs' own --help lists.
#   man_pages_test.sh KRN KORRIN MAN_FOLDER
set -uo pipefail
krn=$1 korrin=$2 man_dir=$3
failed=0 passed=0
check() {
  if eval "$2"; then passed=$((passed + 1)); else echo "FAILED: $1"; failed=$((failed + 1)); fi
}

for page in "$man_dir"/*.1; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  check "$(basename "$page") renders without warnings${warnings:+: $warnings}" '[[ -z $warnings ]]'
done

# Every --option of a help text stands in the page as \-\-option.
described() {
  local page=$1 help=$2 option missing=()
  for option in $(grep -o -- '--[a-z][a-z0-9-]*' <<<"$help" | sort -u); do
    grep -qF -- "${option//-/\\-}" "$page" || missing+=("$option")
  done
  if ((${#missing[@]})); then
    echo "$(basename "$page") does not describe: ${missing[*]}"
    return 1
  fi
}
help=$(for c in "" encrypt decrypt convert info; do "$krn" $c --help; done)
check "krn.1 describes krn's options" 'described "$man_dir/krn.1" "$help"'
help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$korrin" --help)
check "korrin.1 describes korrin's options" 'described "$man_dir/korrin.1" "$help"'

echo "$passed passed, $failed failed"
((failed == 0))
