#!/usr/bin/env bash
# Text commands beside sed and grep on the same generated 50 MiB text.
# Prints each side's time and the ratio ours / theirs (below 1.0 means we are faster).
set -euo pipefail
build_dir=$1
bench="$build_dir/bench/text_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

python3 - "$work/text.txt" <<'PY'
import random, sys
random.seed(7)
words = ["cat", "catalog", "running", "dog", "2024-05-06", "中文", "walking", "the", "cat_x", "naïve", "and", "sing"]
size = 50 << 20
with open(sys.argv[1], "w", encoding="utf-8") as out:
    written = 0
    while written < size:
        line = " ".join(random.choice(words) for _ in range(12)) + "\n"
        out.write(line)
        written += len(line.encode())
PY

# Best of three wall-clock runs, in milliseconds.
best_ms() {
  local best=""
  for _ in 1 2 3; do
    local start end
    start=$(date +%s%N)
    "$@" >"$work/out"
    end=$(date +%s%N)
    local ms=$(((end - start) / 1000000))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

text="$work/text.txt"
sed_replace=$(best_ms sed 's/cat/dog/g' "$text")
sed_words=$(best_ms sed -E 's/\bcat\b/dog/g' "$text")
grep_dates=$(best_ms grep -oP '[0-9]{4}-[0-9]{2}-[0-9]{2}' "$text")
grep_words=$(best_ms grep -oP '\b\w+ing\b' "$text")

TREVANQUIL_BENCH_TEXT="$text" "$bench" --benchmark_format=json >"$work/ours.json"
ours() {
  python3 -c 'import json,sys; d=json.load(open(sys.argv[1]))
print(int(min(b["real_time"] for b in d["benchmarks"] if b["name"].startswith(sys.argv[2]+"/"))))' "$work/ours.json" "$1"
}

row() {
  python3 -c 'import sys; n,o,t=sys.argv[1],int(sys.argv[2]),int(sys.argv[3]); print(f"{n:<44} ours {o:>6} ms  theirs {t:>6} ms  ratio {o/max(t,1):.2f}")' "$@"
}
row "replace cat->dog vs sed" "$(ours BM_replace)" "$sed_replace"
row "replace_words cat->dog vs sed -E \\b" "$(ours BM_replace_words)" "$sed_words"
row "find_all dates vs grep -oP" "$(ours BM_find_all_dates)" "$grep_dates"
row "find_all \\b\\w+ing\\b vs grep -oP" "$(ours BM_find_all_words)" "$grep_words"
