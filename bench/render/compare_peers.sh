#!/usr/bin/env bash
# Renders the same metafiles with our reader (render_bench) and with the
# independent renderer (wmf2gd, one process per file, PNG output), in one
# session, and prints medians. Usage: bench/render/compare_peers.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
data=${KORRIN_TESTDATA:-$(cd "$(dirname "$0")/../.." && pwd)/../shared/testdata}
export KORRIN_TESTDATA=$data QT_QPA_PLATFORM=offscreen
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
source "$(dirname "$0")/wmf_fontmap.sh"

"$build/bench/render/render_bench" --benchmark_filter=ReadWMF --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true | grep -E "median|Benchmark"

for f in libwmf-cell libwmf-fulltest libwmf-2doorvan libwmf-formula3; do
  hyperfine --runs 15 --warmup 2 --style none --export-json "$out/$f.json" \
    "wmf2gd $WMF2GD_FONTS -o $out/$f.png $data/wmf/$f.wmf 2>/dev/null" >/dev/null
  /usr/bin/python3 - "$out/$f.json" "$f" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"][0]
print(f"wmf2gd {sys.argv[2]:24s} median {r['median'] * 1000:8.2f} ms (one process per file)")
PY
done
