#!/usr/bin/env bash
# Renders every metafile of the corpus with our reader (through the corpus
# test, which saves what it renders) and with the independent renderer wmf2gd
# at the same size, and prints per file how close they are: the share of
# pixels whose channels are all within 48 levels, the same allowing one pixel
# of displacement, and the mean absolute difference.
# Usage: bench/render/compare_wmf.sh BUILD_DIR [OUTPUT_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
out=${2:-$(mktemp -d)}
data=${KORRIN_TESTDATA:-$here/../../../shared/testdata}
mkdir -p "$out/ours" "$out/peer"
source "$here/wmf_fontmap.sh"

KORRIN_TESTDATA=$data KORRIN_RENDER_DUMP=$out/ours QT_QPA_PLATFORM=offscreen \
  "$build/tests/imagelib_render/imagelib_render_test" --gtest_filter='WmfCorpus.*' >/dev/null

for png in "$out"/ours/*.png; do
  name=$(basename "$png" .png)
  size=$(/usr/bin/python3 -c "from PIL import Image; w,h=Image.open('$png').size; print(w, h)")
  read -r w h <<<"$size"
  # shellcheck disable=SC2086
  wmf2gd $WMF2GD_FONTS --maxwidth="$w" --maxheight="$h" --maxsize -o "$out/peer/$name.png" \
    "$data/wmf/$name.wmf" 2>/dev/null || echo "$name: the peer failed"
done

/usr/bin/python3 - "$out" <<'PY'
import glob, os, sys
from PIL import Image
out = sys.argv[1]
print(f"{'file':28s} {'size':>9s} {'within48':>9s} {'shifted':>8s} {'mean':>6s}")
for ours_path in sorted(glob.glob(os.path.join(out, "ours", "*.png"))):
    name = os.path.basename(ours_path)[:-4]
    peer_path = os.path.join(out, "peer", name + ".png")
    if not os.path.exists(peer_path) or os.path.getsize(peer_path) == 0:
        print(f"{name:28s} peer failed")
        continue
    a = Image.open(ours_path).convert("RGB")
    b = Image.open(peer_path).convert("RGB").resize(a.size, Image.LANCZOS)
    w, h = a.size
    pa, pb = a.load(), b.load()
    near = shifted = 0
    total = 0.0
    for y in range(h):
        for x in range(w):
            ca = pa[x, y]
            cb = pb[x, y]
            total += sum(abs(ca[i] - cb[i]) for i in range(3))
            if max(abs(ca[i] - cb[i]) for i in range(3)) <= 48:
                near += 1
            best = 255
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    c = pb[min(max(x + dx, 0), w - 1), min(max(y + dy, 0), h - 1)]
                    best = min(best, max(abs(ca[i] - c[i]) for i in range(3)))
            if best <= 48:
                shifted += 1
    n = w * h
    print(f"{name:28s} {w:4d}x{h:<4d} {near / n:9.3f} {shifted / n:8.3f} {total / (3 * n):6.1f}")
PY
echo "pictures in $out"
