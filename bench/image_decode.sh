#!/usr/bin/env bash
# Decoding a 24-megapixel JPEG and PNG: load_image (bench/image_decode_bench.cpp) beside
# ImageMagick's convert decoding the same files to raw pixels. Prints the ratio
# ours / convert (below 1.0 is faster).
set -euo pipefail
build_dir=$(cd "$1" && pwd)
convert=$(command -v convert-im6.q16 || command -v magick || true)
[ -n "$convert" ] || { echo "ImageMagick missing (imagemagick)"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A photo-like picture: smooth colour ramps with grain, so both codecs work as on photos.
"$convert" -size 6000x4000 gradient:'#203060-#e0c080' -attenuate 0.4 +noise Gaussian -quality 90 "$work/photo.jpeg"
"$convert" "$work/photo.jpeg" "$work/photo.png"

export TREVANQUIL_BENCH_JPEG="$work/photo.jpeg" TREVANQUIL_BENCH_PNG="$work/photo.png"
"$build_dir/bench/image_decode_bench" --benchmark_format=json >"$work/ours.json" 2>/dev/null

for kind in jpeg png; do
  hyperfine --warmup 1 --runs 5 --export-json "$work/$kind.json" "$convert $work/photo.$kind rgb:/dev/null" >/dev/null
done
python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
ours = {b["name"].split("/")[1].split("_")[0]: b["real_time"] for b in json.load(open(f"{work}/ours.json"))["benchmarks"]}
for kind in ("jpeg", "png"):
    theirs = json.load(open(f"{work}/{kind}.json"))["results"][0]["mean"] * 1000
    print(f"{kind} 6000x4000  ours {ours[kind]:8.1f} ms  convert {theirs:8.1f} ms  ratio {ours[kind] / theirs:.2f}")
PY
