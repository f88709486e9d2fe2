#!/usr/bin/env bash
# Listing this machine's fonts: time per font file for "font.list_system_fonts",
# beside fc-scan reading the same files. Prints both and the ratio ours / theirs.
set -euo pipefail
build_dir=$1
invoke="$build_dir/trevanquil-invoke"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

best=""
for _ in 1 2 3; do
  start=$(now_ms)
  "$invoke" action_call font.list_system_fonts '{"exts":["ttf","otf"]}' >"$work/fonts.json" 2>/dev/null
  took=$(( $(now_ms) - start ))
  if [ -z "$best" ] || [ "$took" -lt "$best" ]; then best=$took; fi
done
python3 -c 'import json,sys; [print(f["path"]) for f in json.load(open(sys.argv[1]))["content"]["fonts"]]' \
  "$work/fonts.json" >"$work/files"
count=$(wc -l <"$work/files")
if [ "$count" -eq 0 ]; then echo "no ttf/otf fonts on this machine"; exit 0; fi

theirs=""
if command -v fc-scan >/dev/null; then
  for _ in 1 2 3; do
    start=$(now_ms)
    xargs -d '\n' fc-scan --format '%{fullname}\n' <"$work/files" >/dev/null
    took=$(( $(now_ms) - start ))
    if [ -z "$theirs" ] || [ "$took" -lt "$theirs" ]; then theirs=$took; fi
  done
fi

python3 - "$count" "$best" "${theirs:-0}" <<'PY'
import sys
count, ours, theirs = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
print(f"font files listed: {count}")
print(f"ours   {ours} ms total, {ours / count:.3f} ms per file (whole invoke process)")
if theirs:
    print(f"fc-scan {theirs} ms total, {theirs / count:.3f} ms per file  ratio {ours / theirs:.2f}")
PY
