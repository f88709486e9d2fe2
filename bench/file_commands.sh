#!/usr/bin/env bash
# The file and tree commands beside the system's own tools on the same data, with the
# ratio ours/theirs (below 1.0 is faster) and the peak memory of each of our runs.
#   bash bench/file_commands.sh BUILD_DIR [FILES] [MIB]
# FILES (default 100000) sizes the counted tree, MIB (default 1024) the split file.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
files=${2:-100000}
mib=${3:-1024}
invoke="$build_dir/trevanquil-invoke"
work=$(mktemp -d "${TMPDIR:-/tmp}/trevanquil-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" HOME="$work/home"
mkdir -p "$XDG_DATA_HOME" "$HOME"

# Best of three wall-clock runs, in seconds.
best_of_three() {
  local best=""
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "$@" > /dev/null 2>&1
    end=$(date +%s.%N)
    best=$(python3 -c "import sys; t=float(sys.argv[2])-float(sys.argv[1]); b=sys.argv[3]; print(t if b=='' else min(t,float(b)))" "$start" "$end" "$best")
  done
  echo "$best"
}

peak_kib() { /usr/bin/time -f %M "$invoke" file_function_command_invoke "$@" 2>&1 >/dev/null | tail -1; }

report() {  # name ours theirs their_name
  python3 -c "import sys; n,o,t,w=sys.argv[1:]; print(f'{n:<34} {float(o):8.3f}s  {w:<18} {float(t):8.3f}s  ratio {float(o)/float(t):5.2f}x')" "$@"
}

call() { "$invoke" file_function_command_invoke "$1" "$2"; }

echo "harness start-up alone: $(best_of_three call path.exists '{"path":"/"}')s (included in every figure of ours)"
echo "-- tree of $files files"
python3 - "$work/tree" "$files" <<'PY'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    folder = os.path.join(root, f"d{i % 100:02}", f"e{i % 7}")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, f"f{i}.{('txt','png','jpg','bin')[i % 4]}"), "wb") as out:
        out.write(b"x" * (i % 300))
PY
params="{\"input_paths\":[\"$work/tree\"]}"
call file.count_files "$params" > /dev/null 2>&1  # warm the cache
ours=$(best_of_three call file.count_files "$params")
report "file.count_files" "$ours" "$(best_of_three du -sb "$work/tree")" "du -sb"
report "file.count_files" "$ours" "$(best_of_three find "$work/tree" -type f)" "find -type f"

echo "-- $mib MiB file"
head -c $((mib * 1048576)) /dev/urandom > "$work/big.bin"
ours=$(best_of_three call file.binary.split "{\"input_file\":\"$work/big.bin\",\"output_dir\":\"$work/parts\"}")
theirs=$(best_of_three bash -c "mkdir -p '$work/sys' && split -b 1048576 -a 4 '$work/big.bin' '$work/sys/big.bin.'")
report "file.binary.split (1 MiB parts)" "$ours" "$theirs" "split -b"
ours=$(best_of_three call file.binary.join "{\"input_file\":\"$work/parts/big.bin.001\",\"output_file\":\"$work/joined.bin\"}")
theirs=$(best_of_three bash -c "cat '$work'/sys/big.bin.* > '$work/cat.bin'")
report "file.binary.join" "$ours" "$theirs" "cat"
# The join puts its output on disk (fsync) before it names it: the same durability.
theirs=$(best_of_three bash -c "cat '$work'/sys/big.bin.* > '$work/cat.bin' && sync '$work/cat.bin'")
report "file.binary.join" "$ours" "$theirs" "cat + sync FILE"
cmp "$work/big.bin" "$work/joined.bin" && echo "join is byte-identical"
copy_fresh() { rm -f "$work/copy.bin"; call file.copy "{\"input_file\":\"$work/big.bin\",\"output_file\":\"$work/copy.bin\"}"; }
cp_fresh() { rm -f "$work/cp.bin"; cp "$work/big.bin" "$work/cp.bin"; }
report "file.copy (new output)" "$(best_of_three copy_fresh)" "$(best_of_three cp_fresh)" "cp"
# Replacing an existing output goes through a temporary file and a rename, which ext4
# follows with a flush of the new data; cp truncates and rewrites the old file in place.
ours=$(best_of_three call file.copy "{\"input_file\":\"$work/big.bin\",\"output_file\":\"$work/copy.bin\"}")
theirs=$(best_of_three cp "$work/big.bin" "$work/cp.bin")
report "file.copy (over an old output)" "$ours" "$theirs" "cp"
echo "peak memory (KiB): split $(peak_kib file.binary.split "{\"input_file\":\"$work/big.bin\",\"output_dir\":\"$work/parts\"}")," \
  "join $(peak_kib file.binary.join "{\"input_file\":\"$work/parts/big.bin.001\",\"output_file\":\"$work/joined.bin\"}")," \
  "copy $(peak_kib file.copy "{\"input_file\":\"$work/big.bin\",\"output_file\":\"$work/copy.bin\"}")," \
  "harness alone $(peak_kib path.exists '{"path":"/"}')"

echo "-- path.parse_for_task on 10000 selected files"
python3 - "$work/tree" > "$work/selection.json" <<'PY'
import json, os, sys
paths = []
for folder, _, names in os.walk(sys.argv[1]):
    paths.extend(os.path.join(folder, name) for name in names)
print(json.dumps({"input_paths": sorted(paths)[:10000]}))
PY
ours=$(best_of_three call path.parse_for_task "$(cat "$work/selection.json")")
theirs=$(best_of_three bash -c "python3 -c 'import json,sys; print(\"\\n\".join(json.load(open(sys.argv[1]))[\"input_paths\"]))' '$work/selection.json' | xargs stat -L -c %s")
report "path.parse_for_task" "$ours" "$theirs" "xargs stat -L"
