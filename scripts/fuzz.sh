#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 30)
# over a fresh corpus seeded with its seed folders. Exits nonzero on any finding.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true

./scripts/install-deps.sh
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
# Line tables are enough for the sanitizers' reports and cost far less to build.
CC=clang-19 CXX=clang++-19 cmake -S . -B "$build_dir" -G Ninja -DKORRIN_FUZZ=ON \
  -DKORRIN_WERROR="${KORRIN_WERROR:-ON}" -DKORRIN_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1"
mapfile -t fuzz_targets < <(cut -d= -f1 "$build_dir/fuzz_targets.txt" | grep .)
cmake --build "$build_dir" --parallel "${FUZZ_JOBS:-$(nproc)}" --target "${fuzz_targets[@]}"

work="$build_dir/fuzz-runs"
rm -rf "$work"
mkdir -p "$work"
export ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen

run_one() {
  local target=$1 seeds=$2
  local corpus="$work/$target.corpus"
  mkdir -p "$corpus"
  local dirs=()
  IFS=',' read -r -a dirs <<<"$seeds"
  local existing=()
  for d in "${dirs[@]}"; do [[ -e "$d" ]] && existing+=("$d"); done
  if "$build_dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$work/$target-" \
       "$corpus" "${existing[@]}" >"$work/$target.log" 2>&1; then
    echo "ok      $target ($(ls "$corpus" | wc -l) corpus files)"
  else
    echo "FINDING $target: see $work/$target.log"
    tail -n 60 "$work/$target.log"
    return 1
  fi
}
export -f run_one
export build_dir work seconds

status=0
while IFS='=' read -r target seeds; do
  [[ -z "$target" ]] && continue
  if (($# > 0)) && [[ ! " $* " == *" $target "* ]]; then continue; fi
  echo "$target=$seeds"
done <"$build_dir/fuzz_targets.txt" >"$work/plan.txt"

# Fuzzers are single-threaded; run as many at once as there are processors.
xargs -a "$work/plan.txt" -d '\n' -P "${FUZZ_JOBS:-$(nproc)}" -I{} bash -c \
  'line="{}"; run_one "${line%%=*}" "${line#*=}"' || status=1
exit $status
