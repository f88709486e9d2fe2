#!/usr/bin/env bash
# Raster-to-SVG tracing beside the npm tracer @neplex/vectorizer (installed for this script
# only, below the build folder) on 30 pictures: icons flat and with gradients as Debian ships
# them, its larger pictures (logos, splash screens), and pictures made here with ImageMagick
# (photo-like fractals, a flat logo with and without transparency, screenshots, text, pixel art,
# an illustration). For each picture and mode it prints our time (decode and trace, in process,
# median), peak memory of one whole command run above a 1x1 run, the share of pixels that
# differ by more than 10% after drawing the SVG back at the input's size, and the SVG size,
# each beside the other tracer's figure and as a ratio ours/theirs (time, memory, size:
# lower is better; pixel share: lower is better); then the totals per mode.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${TRACE_BENCH_RUNS:-3}
peer_dir="$build_dir/bench-peer/vectorizer"
if [ ! -d "$peer_dir/node_modules/@neplex/vectorizer" ]; then
  mkdir -p "$peer_dir"
  npm install --silent --no-audit --no-fund --prefix "$peer_dir" @neplex/vectorizer@0.1.0 >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/out"
cd "$work"

font=$(fc-match -f '%{file}' sans 2>/dev/null || true)
text_font=()
[ -n "$font" ] && text_font=(-font "$font")
convert -size 1000x750 -seed 7 plasma:fractal -depth 8 photo.png
convert -size 800x600 -seed 11 plasma:fractal -blur 0x2 -depth 8 photo_soft.png
convert granite: -resize 400% -depth 8 photo_granite.png
convert logo: -depth 8 logo.png
convert logo: -transparent white logo_alpha.png
convert -size 1000x700 xc:'#f0f0f0' -fill '#3050a0' -draw 'rectangle 0,0 1000,40' -fill black "${text_font[@]}" \
  -pointsize 16 -draw "text 20,80 'File  Edit  View  Help  The quick brown fox jumps over the lazy dog 0123456789'" \
  -draw "text 20,120 'Another line of text in a window, with menus, buttons and a list of items'" \
  -fill '#d04040' -draw 'roundrectangle 20,200 220,260 10,10' -fill white -draw "text 60,237 'Button'" \
  -fill '#40a040' -draw 'circle 600,400 600,300' -depth 8 screen.png
convert -size 900x600 gradient:'#ffffff-#c8d8f0' -fill '#203040' "${text_font[@]}" -pointsize 13 \
  -draw "text 30,40 'Name                 Size        Modified'" -draw "text 30,70 'notes.txt            4 KB        yesterday'" \
  -draw "text 30,100 'holiday-photo.jpg    3.1 MB      2026-11-02'" -fill '#ffffff' -draw 'rectangle 600,150 880,580' \
  -fill '#e04000' -draw 'circle 740,360 740,260' -depth 8 screen_gradient.png
convert -size 800x500 xc:white -fill black "${text_font[@]}" -pointsize 28 \
  -draw "text 20,60 'Lorem ipsum dolor sit amet, consectetur'" -draw "text 20,120 'adipiscing elit, sed do eiusmod tempor'" \
  -pointsize 14 -draw "text 20,180 'incididunt ut labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud'" \
  -depth 8 text.png
convert rose: -scale 1000% -depth 8 pixel_art.png
convert netscape: -scale 500% -depth 8 pixel_art_web.png
convert wizard: -depth 8 illustration.png
convert -size 512x512 radial-gradient:'#ffcc00-#d02000' \( -size 512x512 xc:none -fill white -draw 'circle 256,256 256,16' \) \
  -compose DstIn -composite icon_gradient_made.png
convert -size 1x1 xc:white tiny.png
images="photo photo_soft photo_granite logo logo_alpha screen screen_gradient text pixel_art pixel_art_web illustration icon_gradient_made"
# Icons and pictures from Debian's packages, up to 30 pictures in all: large icons (flat and
# shaded), then logos and splash screens.
{
  find /usr/share/icons -path '*256x256*' -name '*.png' 2>/dev/null | sort | awk 'NR % 7 == 1' | head -n 6
  find /usr/share/icons -path '*48x48*' -name '*.png' 2>/dev/null | sort | awk 'NR % 97 == 1' | head -n 6
  find /usr/share/desktop-base /usr/share/plymouth /usr/share/pixmaps -name '*.png' -size +20k 2>/dev/null | sort | head -n 12
} | while read -r f; do echo "$f"; done >shipped.txt
n=0
while read -r f; do
  [ $(( $(echo "$images" | wc -w) )) -ge 30 ] && break
  n=$((n + 1))
  convert "$f" -depth 8 "shipped_$n.png" 2>/dev/null || continue
  images="$images shipped_$n"
done <shipped.txt

files=""
for name in $images; do files="$files$work/$name.png:"; done
TREVANQUIL_TRACE_BENCH_FILES="$files" "$build_dir/bench/trace_bench" --benchmark_filter='TraceFile' \
  --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true --benchmark_format=csv \
  2>/dev/null >ours_times.csv

ours_time() {  # name mode -> median milliseconds
  grep "TraceFile/$work/$1.png/$2_median" ours_times.csv | cut -d, -f3
}

peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

ours_run() {  # input output mode
  local flag=false
  [ "$3" = colour ] && flag=true
  XDG_DATA_HOME="$work/data" "$build_dir/trevanquil-invoke" action_call file.image_to_svg \
    "{\"input_file\":\"$1\",\"output_file\":\"$2\",\"color_colorful\":$flag}"
}

differing_share() {  # input svg mode -> share of pixels off by more than 10%
  local size reference
  size=$(identify -format '%wx%h' "$1")
  if [ "$3" = binary ]; then
    convert "$1" -alpha off -channel R -separate +channel -threshold 50% -type TrueColor ref.png
  else
    convert "$1" -background white -alpha remove -alpha off -type TrueColor ref.png
  fi
  rsvg-convert -b white -w "${size%x*}" -h "${size#*x}" "$2" | convert - -alpha off -type TrueColor drawn.png
  local wrong
  wrong=$(compare -metric AE -fuzz 10% ref.png drawn.png null: 2>&1 || true)
  awk -v w="$wrong" -v s="$size" 'BEGIN { split(s, d, "x"); printf "%.4f", w / (d[1] * d[2]) }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 == 0) print "n/a"; else printf "%.2f", a / b }'; }

for mode in colour binary; do
  : >"totals.$mode"
  ours_base=$(peak_kb bash -c "$(declare -f ours_run); work=$work build_dir=$build_dir ours_run $work/tiny.png $work/out/t.svg $mode")
  peer_base=$(peak_kb node "$root/bench/trace_peer.mjs" "$peer_dir" tiny.png out/t.peer.svg "$mode" 1)
  printf '\n%-20s %-6s | %9s %9s %5s | %8s %8s %5s | %7s %7s | %9s %9s %5s\n' image mode "ours ms" "peer ms" ratio \
    "ours MB" "peer MB" ratio "ours px" "peer px" "ours B" "peer B" ratio
  for name in $images; do
    input="$work/$name.png"
    ours_svg="out/$name.$mode.ours.svg"
    peer_svg="out/$name.$mode.peer.svg"
    ours_ms=$(ours_time "$name" "$mode")
    ours_kb=$(peak_kb bash -c "$(declare -f ours_run); work=$work build_dir=$build_dir ours_run $input $work/$ours_svg $mode")
    peer_ms=$(node "$root/bench/trace_peer.mjs" "$peer_dir" "$input" "$peer_svg" "$mode" "$runs")
    peer_kb=$(peak_kb node "$root/bench/trace_peer.mjs" "$peer_dir" "$input" "$peer_svg" "$mode" 1)
    ours_mb=$(awk -v a="$ours_kb" -v b="$ours_base" 'BEGIN { printf "%.1f", (a - b) / 1024 }')
    peer_mb=$(awk -v a="$peer_kb" -v b="$peer_base" 'BEGIN { printf "%.1f", (a - b) / 1024 }')
    ours_px=$(differing_share "$input" "$ours_svg" "$mode")
    peer_px=$(differing_share "$input" "$peer_svg" "$mode")
    ours_b=$(stat -c %s "$ours_svg")
    peer_b=$(stat -c %s "$peer_svg")
    echo "$ours_ms $peer_ms $ours_px $peer_px $ours_b $peer_b" >>"totals.$mode"
    printf '%-20s %-6s | %9.1f %9.1f %5s | %8s %8s %5s | %7s %7s | %9s %9s %5s\n' "$name" "$mode" \
      "$ours_ms" "$peer_ms" "$(ratio "$ours_ms" "$peer_ms")" "$ours_mb" "$peer_mb" "$(ratio "$ours_mb" "$peer_mb")" \
      "$ours_px" "$peer_px" "$ours_b" "$peer_b" "$(ratio "$ours_b" "$peer_b")"
  done
done
echo
for mode in colour binary; do
  awk -v mode="$mode" '{ om += $1; pm += $2; op += $3; pp += $4; ob += $5; pb += $6; n++ }
    END { printf "%s, %d pictures: time ours %.1f ms, peer %.1f ms, ratio %.2f | mean share of pixels off ours %.4f, peer %.4f | bytes ours %d, peer %d, ratio %.2f\n",
          mode, n, om, pm, om / pm, op / n, pp / n, ob, pb, ob / pb }' "totals.$mode"
done
