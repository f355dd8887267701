#!/usr/bin/env bash
# Whole-process decoding of a 12-megapixel 32-bit bit-field BMP and of a
# 12-megapixel JPEG stored turned (EXIF orientation 6), ours beside the peer
# tools a user would pick instead, in pairs in one run (farm-bench --vs):
#   BMP:  netpbm's bmptopnm, Pillow;
#   JPEG: djpeg with netpbm's pnmflip for the turn, jpegtran's lossless turn
#         then djpeg, Pillow with its EXIF turn; and ours on the same stored
#         pixels without the orientation, for the cost of the turn itself.
# Quote the medians and the ratio A/B (A ours). Needs python3-pil, netpbm,
# libjpeg-turbo-progs and farm-bench.
#   bench/codecs_layouts/compare_peers.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
ours=$build/bench/codecs_layouts/bench_decode_file
samples=$(mktemp -d)
trap 'rm -rf "$samples"' EXIT
/usr/bin/python3 "$here/make_samples.py" "$samples"
bmp=$samples/bitfields32.bmp
jpg=$samples/oriented6.jpg

run() {
  echo "== $1"
  shift
  farm-bench -n 7 --timeout 300 "$@" | grep -E "wall|peak|ratio|A/B|^ *[AB]" || true
}
run "BMP 32-bit bit fields: ours / bmptopnm" \
  --vs "sh -c 'bmptopnm $bmp > /dev/null 2>&1'" -- "$ours" "$bmp"
run "BMP 32-bit bit fields: ours / Pillow" \
  --vs "/usr/bin/python3 -c 'from PIL import Image; Image.open(\"$bmp\").load()'" -- "$ours" "$bmp"
run "JPEG orientation 6: ours / djpeg | pnmflip -r270" \
  --vs "sh -c 'djpeg $jpg | pnmflip -r270 > /dev/null'" -- "$ours" "$jpg"
run "JPEG orientation 6: ours / jpegtran -rotate 90 | djpeg" \
  --vs "sh -c 'jpegtran -rotate 90 $jpg | djpeg > /dev/null'" -- "$ours" "$jpg"
run "JPEG orientation 6: ours / Pillow with exif_transpose" \
  --vs "/usr/bin/python3 -c 'from PIL import Image, ImageOps; ImageOps.exif_transpose(Image.open(\"$jpg\")).load()'" \
  -- "$ours" "$jpg"
run "JPEG: ours turned / ours on the same pixels as stored" \
  --vs "$ours $samples/stored.jpg" -- "$ours" "$jpg"
