#!/usr/bin/env bash
# Times the slide show's recursive scan against what a user would run instead,
# find(1) with a case-insensitive pattern and a case-insensitive sort, over the
# same tree of about 10 000 files, in one session.
#   bench/app_core/compare_find.sh BUILD_DIR
set -euo pipefail
build=${1:?build folder}
bench="$build/bench/app_core/app_core_bench"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
"$bench" --make-tree "$tree"
echo "files found: ours $("$bench" --scan "$tree"), find $(find "$tree" -iname '*.jpg' | wc -l)"
"$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
hyperfine --warmup 3 --runs 30 --export-json "$tree.json" \
  "$bench --scan $tree" \
  "find $tree -iname '*.jpg' | sort -f" >/dev/null
python3 - "$tree.json" <<'PY'
import json, statistics, sys
runs = json.load(open(sys.argv[1]))["results"]
ours, peer = (statistics.median(r["times"]) for r in runs)
print(f"median ours {ours * 1e3:.1f} ms, find|sort {peer * 1e3:.1f} ms, ratio ours/peer {ours / peer:.2f}")
PY
rm -f "$tree.json"
