#!/usr/bin/env bash
# The README's recipe for GNU parallel: krn spread over several processes (the
# --sshlogin form, on this machine) gives the same per-file results, in the
# order of the list, as one krn over the whole list.
#   parallel_recipe_test.sh KRN
# Exits 77 (skipped) without GNU parallel or the shared test corpus.
set -uo pipefail
krn=$1
corpus=${KORRIN_TESTDATA:-}
if ! command -v parallel >/dev/null || ! parallel --version 2>/dev/null | grep -q 'GNU parallel'; then
  echo "skipped: GNU parallel is not installed"
  exit 77
fi
if [[ -z $corpus || ! -d $corpus/png ]]; then
  echo "skipped: no test corpus (KORRIN_TESTDATA)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir photos vault single home
cp "$corpus"/png/*.png "$corpus"/gif/*.gif photos/
find photos -type f | sort >list
printf 'parallel password\n' >pw
export KORRIN_HOME=$work/home PATH="$(dirname "$krn"):$PATH"

# The recipe as the README gives it, with this machine (:) as the login.
parallel --will-cite --sshlogin 4/: --basefile pw --transferfile {} --return vault/{/.}.krn \
  --cleanup --keep-order \
  'mkdir -p vault && krn encrypt {} -o vault --password-file pw --json --quiet' \
  <list >results.jsonl 2>parallel.err
krn encrypt --files-from list -o single --password-file pw --json --quiet -j 1 \
  >single.jsonl 2>single.err

failed=0 passed=0
check() {
  if eval "$2"; then passed=$((passed + 1)); else echo "FAILED: $1"; failed=$((failed + 1)); fi
}
files=$(wc -l <list)
sources() { grep -o '"source":"[^"]*"' "$1" | sed 's/"source":"//; s/"$//'; }
statuses() { grep -o '"status":"[^"]*"' "$1"; }
check "one result per file ($files)" '[[ $(wc -l <results.jsonl) -eq $files ]]'
check "results in the order of the list" 'diff <(sources results.jsonl) list >/dev/null'
check "the same results as one process" 'diff <(statuses results.jsonl) <(statuses single.jsonl)'
converted=$(grep -c '"status":"converted"' results.jsonl)
check "most files converted ($converted of $files)" '((converted * 2 > files))'
check "every converted file is in the vault" \
  '[[ $(find vault -name "*.krn" | wc -l) -eq $converted ]]'
first=$(grep -m1 '"status":"converted"' results.jsonl | grep -o '"target":"[^"]*"' | cut -d'"' -f4)
check "a file of the vault opens with the password" \
  'krn info "$first" --password-file pw --quiet >/dev/null'

echo "$passed passed, $failed failed"
((failed == 0))
