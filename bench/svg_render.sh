#!/usr/bin/env bash
# SVG to PNG beside rsvg-convert on the same files and sizes: icons of the installed icon
# themes at 256 x 256 and desktop wallpapers (large illustrations) at 1920 x 1080 and
# 7680 x 4320. rsvg-convert runs once per file; ours renders the same list in one harness
# process (its start-up, settings and logging set-up, is not rendering work), and
# rsvg-convert's own start-up (`--version`, once per file) is taken off its time.
# The best of three rounds counts. Prints the ratio ours / rsvg-convert (below 1.0 is faster).
set -euo pipefail
build_dir=$(cd "$1" && pwd)
invoke="$build_dir/trevanquil-invoke"
command -v rsvg-convert >/dev/null || { echo "rsvg-convert missing (librsvg2-bin)"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"

mapfile -t icons < <(find /usr/share/icons -name '*.svg' -size +2k 2>/dev/null | sort | head -n 40)
mapfile -t pictures < <(find /usr/share/desktop-base /usr/share/backgrounds /usr/share/wallpapers -name '*.svg' \
  -size +50k 2>/dev/null | sort | head -n 4)

now() { date +%s%N; }

# run_set SIZE_W SIZE_H FILES... -> prints "ours_ns theirs_ns"
run_set() {
  local w=$1 h=$2; shift 2
  local best_ours=0 best_theirs=0
  for round in 1 2 3; do
    local calls=()
    for f in "$@"; do
      calls+=(action_call file.svg_to_png
        "{\"input_file\":\"$f\",\"output_file\":\"$work/ours.png\",\"width\":$w,\"height\":$h}" --)
    done
    unset 'calls[${#calls[@]}-1]'
    local start=$(now)
    "$invoke" action_call is.dev '{}' >/dev/null 2>&1 || true
    local startup=$(( $(now) - start ))
    start=$(now)
    "$invoke" "${calls[@]}" >/dev/null 2>&1 || true
    local ours=$(( $(now) - start - startup ))
    start=$(now)
    for f in "$@"; do rsvg-convert --version >/dev/null; done
    local their_startup=$(( $(now) - start ))
    start=$(now)
    for f in "$@"; do rsvg-convert -w "$w" -h "$h" -o "$work/theirs.png" "$f" 2>/dev/null || true; done
    local theirs=$(( $(now) - start - their_startup ))
    if [ "$round" = 1 ] || [ "$ours" -lt "$best_ours" ]; then best_ours=$ours; fi
    if [ "$round" = 1 ] || [ "$theirs" -lt "$best_theirs" ]; then best_theirs=$theirs; fi
  done
  echo "$best_ours $best_theirs"
}

report() {
  local label=$1 count=$2 ours=$3 theirs=$4
  awk -v l="$label" -v n="$count" -v o="$ours" -v t="$theirs" \
    'BEGIN { printf "%-34s files %3d  ours %8.1f ms  rsvg-convert %8.1f ms  ratio %.2f\n", l, n, o/1e6, t/1e6, o/t }'
}

if [ ${#icons[@]} -gt 0 ]; then
  read -r ours theirs < <(run_set 256 256 "${icons[@]}")
  report "icons at 256x256" "${#icons[@]}" "$ours" "$theirs"
fi
if [ ${#pictures[@]} -gt 0 ]; then
  read -r ours theirs < <(run_set 1920 1080 "${pictures[@]}")
  report "illustrations at 1920x1080" "${#pictures[@]}" "$ours" "$theirs"
  read -r ours theirs < <(run_set 7680 4320 "${pictures[0]}")
  report "illustration at 7680x4320" 1 "$ours" "$theirs"
else
  echo "no large SVG illustrations installed (desktop-base)"
fi
