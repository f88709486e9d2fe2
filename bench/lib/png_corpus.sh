#!/usr/bin/env bash
# Builds the PNG optimiser's bench corpus in FOLDER: about PNG_CORPUS_FILES (1490) files of
# every colour type. Desktop icons of all sizes and the other PNGs that Debian packages put
# under /usr, then pictures made here: screenshots, photo-like images, 16-bit and
# Adam7-interlaced images, grey and palette images at several depths.
# Usage: bench/lib/png_corpus.sh FOLDER (a helper of png_optimize.sh, not a bench of its own)
set -euo pipefail
corpus=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
total=${PNG_CORPUS_FILES:-1490}
mkdir -p "$corpus"
made="$corpus/.made"
mkdir -p "$made"

# Pictures made here first, so the shipped files fill the rest of the count.
convert=/usr/bin/convert
font=$(fc-match -f '%{file}' sans 2>/dev/null || true)
font_option=()
[ -n "$font" ] && font_option=(-font "$font")
if [ -x "$convert" ]; then
  for i in 1 2 3 4 5 6; do
    w=$((800 + 160 * i)); h=$((500 + 100 * i))
    "$convert" -size ${w}x${h} xc:'#ececec' -fill "#$((20 + i))50a0" -draw "rectangle 0,0 $w,36" \
      -fill white -draw "rectangle 20,60 $((w - 20)),$((h - 20))" -fill black "${font_option[@]}" -pointsize $((11 + i)) \
      -draw "text 30,90 'File  Edit  View  Tools  Help   The quick brown fox jumps over the lazy dog $i'" \
      -draw "text 30,130 'Name            Size       Modified          Type'" \
      -draw "text 30,160 'report-$i.pdf      1.2 MB     2026-11-0$i 10:4$i   Document'" \
      -fill '#d04040' -draw "roundrectangle 40,$((h - 90)),200,$((h - 40)) 8,8" \
      -fill '#40a040' -draw "circle $((w - 200)),$((h / 2)) $((w - 200)),$((h / 2 + 60 + 5 * i))" \
      -depth 8 "$made/screen_$i.png"
    "$convert" "$made/screen_$i.png" -type Palette "$made/screen_palette_$i.png"
    "$convert" "$made/screen_$i.png" -interlace PNG "$made/screen_adam7_$i.png"
    "$convert" -size $((300 + 100 * i))x$((200 + 90 * i)) -seed $i plasma:fractal -depth 8 "$made/photo_$i.png"
    "$convert" -size $((200 + 60 * i))x$((150 + 40 * i)) -seed $((10 + i)) plasma:fractal -depth 16 "$made/photo16_$i.png"
    "$convert" -size $((64 * i))x$((48 * i)) gradient:'#000000-#ffffff' -depth 16 -colorspace Gray "$made/grey16_$i.png"
    "$convert" -size $((64 * i))x$((64 * i)) radial-gradient:'#ff000080-#0000ff00' -depth 16 "$made/rgba16_$i.png"
    "$convert" "$made/photo_$i.png" -interlace PNG "$made/photo_adam7_$i.png"
    "$convert" "$made/photo_$i.png" -colorspace Gray "$made/photo_grey_$i.png"
    "$convert" "$made/photo_$i.png" -colors $((1 << (i + 1))) "$made/photo_colours_$i.png"
    "$convert" "$made/grey16_$i.png" -depth 8 -interlace PNG "$made/grey_adam7_$i.png"
  done
fi
python3 - "$made" "$root/tests/png_optimize" <<'PY'
import random, sys
sys.path.insert(0, sys.argv[2])
from make_png_fixtures import png, grid_of
out = sys.argv[1]
rng = random.Random(3)
colours = bytes(rng.randrange(256) for _ in range(48))
shapes = grid_of(640, 400, lambda x, y: (((x // 37) ^ (y // 23)) % 16,))
open(f"{out}/palette_shapes.png", "wb").write(png(shapes, 8, 3, before=[(b"PLTE", colours)], level=1))
deep = grid_of(320, 240, lambda x, y: (x * 204, y * 273, (x * y) % 65536))
open(f"{out}/deep16_gradient.png", "wb").write(png(deep, 16, 2, level=6))
flat = grid_of(300, 300, lambda x, y: (257 * (x % 256), 257 * (y % 256), 257 * 40, 65535))
open(f"{out}/rgba16_reducible.png", "wb").write(png(flat, 16, 6, level=6))
for depth in (1, 2, 4):
    grey = grid_of(200, 120, lambda x, y: (((x // 9) + (y // 7)) % (1 << depth),))
    open(f"{out}/grey{depth}_checks.png", "wb").write(png(grey, depth, 0, interlace=depth == 2))
PY
for f in "$made"/*.png; do mv "$f" "$corpus/made_$(basename "$f")"; done
rmdir "$made"

# Every PNG under /usr besides the icon themes (documentation, splash screens, logos), then
# icons spread evenly over the themes and sizes. Repeated files are taken once.
declare -A seen
count=$(find "$corpus" -name '*.png' | wc -l)
take() {  # take PREFIX PATH
  local sum
  sum=$(md5sum <"$2" | cut -c1-12)
  [ -n "${seen[$sum]:-}" ] && return 1
  seen[$sum]=1
  local name
  name=$(basename "$2" | tr -c 'A-Za-z0-9._+\n-' '_')
  cp "$2" "$corpus/$1_${sum}_$name"
  count=$((count + 1))
}
while read -r f; do
  [ "$count" -ge "$total" ] && break
  take usr "$f" || true
done < <(find /usr -xdev -name '*.png' -size +0 -not -path '/usr/share/icons/*' 2>/dev/null | sort | head -n 300)
mapfile -t icons < <(find /usr/share/icons -name '*.png' -size +0 2>/dev/null | sort)
need=$((total - count))
if [ "$need" -gt 0 ] && [ "${#icons[@]}" -gt 0 ]; then
  # Several passes with shifted starts, so that repeated files do not leave the count short.
  for shift in 0 1 2 3 4 5 6 7; do
    step=$(( ${#icons[@]} / (need > 0 ? need : 1) ))
    [ "$step" -lt 1 ] && step=1
    for ((i = shift; i < ${#icons[@]} && count < total; i += step)); do take icon "${icons[$i]}" || true; done
    [ "$count" -ge "$total" ] && break
    need=$((total - count))
  done
fi
echo "$count"
