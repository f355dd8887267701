#!/usr/bin/env bash
# The README's recipes for GNU parallel: krn spread over several processes
# (the plain form, and the --sshlogin form on this machine) gives the same
# per-file results, in the order of the list, as one krn over the whole list,
# and loses no file: sources of one title in several folders and beside each
# other, and unreadable files that want the name of a good one, each end in
# a file of their own or in a failure that says so.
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
mkdir -p photos/a photos/b photos/c home
cp "$corpus"/png/*.png "$corpus"/gif/*.gif photos/
# One title in three folders, and twice in one folder.
pngs=("$corpus"/png/pngsuite-basn2c08.png "$corpus"/png/pngsuite-basn0g08.png
  "$corpus"/png/pngsuite-basn6a08.png)
cp "${pngs[0]}" photos/a/photo.png
cp "${pngs[1]}" photos/b/photo.png
cp "${pngs[2]}" photos/c/photo.png
cp "$(ls "$corpus"/gif/*.gif | head -1)" photos/a/photo.gif
# An unreadable file ahead of a good one of the same title.
printf 'no picture here' >photos/b/broken.png
cp "$(ls "$corpus"/gif/*.gif | tail -1)" photos/b/broken.gif
find photos -type f | sort >list
printf 'parallel password\n' >pw
export KORRIN_HOME=$work/home PATH="$(dirname "$krn"):$PATH"

# The recipes as the README gives them, with this machine (:) as the login.
parallel --will-cite --keep-order -j 8 \
  'krn encrypt {} -o vault/{//} --overwrite new-name --password-file pw --json -q' \
  <list >results.jsonl 2>parallel.err
parallel --will-cite --sshlogin 4/: --basefile pw --transferfile {} \
  --return remote/{#} --cleanup --keep-order \
  'krn encrypt {} -o remote/{#} --password-file pw --json -q' \
  <list >remote.jsonl 2>remote.err
krn encrypt --files-from list -o single --password-file pw --json --quiet -j 1 \
  >single.jsonl 2>single.err

failed=0 passed=0
check() {
  if eval "$2"; then passed=$((passed + 1)); else echo "FAILED: $1"; failed=$((failed + 1)); fi
}
files=$(wc -l <list)
field() { grep -o "\"$2\":\"[^\"]*\"" "$1" | sed "s/\"$2\":\"//; s/\"$//"; }
converted_targets() { grep '"status":"converted"' "$1" | grep -o '"target":"[^"]*"' | cut -d'"' -f4; }
target_of() { grep -F "\"source\":\"$2\"" "$1" | grep -o '"target":"[^"]*"' | cut -d'"' -f4; }
status_of() { grep -F "\"source\":\"$2\"" "$1" | grep -o '"status":"[^"]*"' | cut -d'"' -f4; }
# The pixels of a KRN file, as a BMP file's bytes.
pixels() { krn convert "$1" "$2" --password-file pw -q --overwrite all && cat "$2"; }

for results in results.jsonl remote.jsonl; do
  check "$results: one result per file ($files)" '[[ $(wc -l <$results) -eq $files ]]'
  check "$results: results in the order of the list" 'diff <(field $results source) list >/dev/null'
  check "$results: the same results as one process" \
    'diff <(field $results status) <(field single.jsonl status) >/dev/null'
  converted=$(converted_targets $results | wc -l)
  check "$results: most files converted ($converted of $files)" '((converted * 2 > files))'
  check "$results: every converted file has a name of its own" \
    '[[ $(converted_targets $results | sort -u | wc -l) -eq $converted ]]'
  check "$results: every converted file is there" \
    '[[ $(converted_targets $results | xargs ls 2>/dev/null | wc -l) -eq $converted ]]'
  check "$results: the unreadable file failed" '[[ $(status_of $results photos/b/broken.png) == read-failed ]]'
  for source in photos/a/photo.png photos/b/photo.png photos/c/photo.png photos/a/photo.gif \
    photos/b/broken.gif; do
    check "$results: $source is in its KRN file" \
      'cmp -s <(pixels "$(target_of $results $source)" a.bmp) <(pixels "$(target_of single.jsonl $source)" b.bmp)'
  done
done
check "the plain recipe mirrors the folders" '[[ -f vault/photos/c/photo.krn ]]'
check "nothing but KRN files in the vault" '[[ -z $(find vault remote -type f ! -name "*.krn") ]]'

echo "$passed passed, $failed failed"
((failed == 0))
