#!/usr/bin/env bash
# Side by side: our PNG optimiser beside oxipng (default level), optipng -o2 and zopflipng
# on a set of real PNGs. Prints bytes and seconds per file and in total, and the ratios.
# Usage: bench/png_optimize.sh BUILD_DIR   (oxipng is looked for on PATH and in $OXIPNG_DIR/node_modules/.bin)
set -euo pipefail
build_dir=$(cd "$1" && pwd)
invoke="$build_dir/trevanquil-invoke"
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
corpus="$work/corpus"
mkdir -p "$corpus" "$work/out" "$work/data"
export XDG_DATA_HOME="$work/data" TREVANQUIL_LOG=error

# Desktop icons of several sizes, screenshots, photos turned into PNG, palette and 16-bit images.
if [ -d /usr/share/icons ]; then
  find /usr/share/icons -name '*.png' -size +2k | sort | awk 'NR % 97 == 1' | head -n 30 |
    while read -r f; do cp "$f" "$corpus/icon_$(echo "$f" | md5sum | cut -c1-8)_$(basename "$f")"; done
fi
find / -xdev -path /proc -prune -o -name '*.png' -size +100k -print 2>/dev/null | grep -v "^$work" | sort |
  awk -F/ '!seen[$NF]++' | head -n 6 | while read -r f; do cp "$f" "$corpus/screen_$(basename "$f")"; done
if command -v convert >/dev/null; then
  find / -xdev -path /proc -prune -o \( -name '*.jpg' -o -name '*.jpeg' \) -size +50k -print 2>/dev/null | sort |
    awk -F/ '!seen[$NF]++' | head -n 3 | while read -r f; do convert "$f" "$corpus/photo_$(basename "${f%.*}").png"; done
fi
python3 - "$corpus" "$root/tests/png_optimize" <<'PY'
import random, sys
sys.path.insert(0, sys.argv[2])
from make_png_fixtures import png, grid_of
rng = random.Random(3)
colours = bytes(rng.randrange(256) for _ in range(48))
shapes = grid_of(640, 400, lambda x, y: (((x // 37) ^ (y // 23)) % 16,))
open(f"{sys.argv[1]}/palette_shapes.png", "wb").write(png(shapes, 8, 3, before=[(b"PLTE", colours)], level=1))
deep = grid_of(320, 240, lambda x, y: (x * 204, y * 273, (x * y) % 65536))
open(f"{sys.argv[1]}/deep16_gradient.png", "wb").write(png(deep, 16, 2, level=6))
flat = grid_of(300, 300, lambda x, y: (257 * (x % 256), 257 * (y % 256), 257 * 40, 65535))
open(f"{sys.argv[1]}/rgba16_reducible.png", "wb").write(png(flat, 16, 6, level=6))
PY

oxipng=$(command -v oxipng || true)
[ -z "$oxipng" ] && [ -x "${OXIPNG_DIR:-/tmp/oxipng-bench}/node_modules/.bin/oxipng" ] &&
  oxipng="${OXIPNG_DIR:-/tmp/oxipng-bench}/node_modules/.bin/oxipng"

now() { date +%s.%N; }
# run NAME OUTPUT COMMAND...: prints "bytes seconds" of one optimiser on one file.
run() {
  local out=$1; shift
  rm -f "$out"
  local start end
  start=$(now)
  "$@" >/dev/null 2>&1 || true
  end=$(now)
  local bytes=0
  [ -f "$out" ] && bytes=$(stat -c %s "$out")
  echo "$bytes $(echo "$end - $start" | bc)"
}

tools=(ours)
[ -n "$oxipng" ] && tools+=(oxipng)
command -v optipng >/dev/null && tools+=(optipng)
command -v zopflipng >/dev/null && tools+=(zopflipng)
declare -A total_bytes total_secs
for t in "${tools[@]}"; do total_bytes[$t]=0; total_secs[$t]=0; done
total_in=0
printf '%-44s %9s' file input
for t in "${tools[@]}"; do printf ' %10s %7s' "$t" s; done
echo
for f in "$corpus"/*.png; do
  name=$(basename "$f")
  size=$(stat -c %s "$f")
  total_in=$((total_in + size))
  printf '%-44.44s %9d' "$name" "$size"
  for t in "${tools[@]}"; do
    out="$work/out/$t.png"
    case $t in
      ours) r=$(run "$out" "$invoke" file_function_command_invoke file.image.png_optimize \
                 "{\"input_file\":\"$f\",\"output_file\":\"$out\"}") ;;
      oxipng) r=$(run "$out" "$oxipng" -o 2 --out "$out" "$f") ;;
      optipng) r=$(run "$out" optipng -o2 -quiet -out "$out" "$f") ;;
      zopflipng) r=$(run "$out" zopflipng -y "$f" "$out") ;;
    esac
    read -r bytes secs <<<"$r"
    total_bytes[$t]=$((total_bytes[$t] + bytes))
    total_secs[$t]=$(echo "${total_secs[$t]} + $secs" | bc)
    printf ' %10d %7.2f' "$bytes" "$secs"
  done
  echo
done
printf '%-44s %9d' TOTAL "$total_in"
for t in "${tools[@]}"; do printf ' %10d %7.2f' "${total_bytes[$t]}" "${total_secs[$t]}"; done
echo
for t in "${tools[@]}"; do
  [ "$t" = ours ] && continue
  printf 'ours / %-10s bytes %.3f   seconds %.3f\n' "$t" \
    "$(echo "${total_bytes[ours]} / ${total_bytes[$t]}" | bc -l)" "$(echo "${total_secs[ours]} / ${total_secs[$t]}" | bc -l)"
done
[ -z "$oxipng" ] && echo "oxipng not found (npm package oxipng; set OXIPNG_DIR): left out"
exit 0
