#!/usr/bin/env bash
# Loading 300 file-function definitions through the invoke harness, beside python3
# reading and parsing the same config files. Each side's process start (an empty call)
# is measured too and taken off, so the ratio compares the loading work alone.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files="$work/Trevanquil/functions/v0.7/files"
for i in $(seq 0 299); do
  mkdir -p "$files/f$i"
  echo 'export default {};' > "$files/f$i/worker.js"
  printf '{"type":"file","profile":{"title":{"en":"F%s"}},"matches":{"extensions":["e%s","/file"],"platforms":["*"],"app":{"min":"0.1"}},"variables":[{"name":"q","default":80}]}' \
    "$i" "$((i % 50))" > "$files/f$i/config.json"
done
cat > "$work/peer.py" <<'PY'
import json, os, sys
root = sys.argv[1]
count = 0
for name in os.listdir(root):
    folder = os.path.join(root, name)
    with open(os.path.join(folder, "config.json"), "rb") as f:
        json.load(f)
    if os.path.exists(os.path.join(folder, "worker.js")):
        count += 1
print(count)
PY
export XDG_DATA_HOME="$work" TREVANQUIL_LOG=warn
hyperfine --warmup 3 --runs 30 --export-json "$work/result.json" \
  -n trevanquil "$build_dir/trevanquil-invoke action_call load.file.functions '{}'" \
  -n trevanquil-start "$build_dir/trevanquil-invoke action_call is.dev '{}'" \
  -n python3 "python3 -S $work/peer.py $files" \
  -n python3-start "python3 -S -c pass" >/dev/null
python3 - "$work/result.json" <<'PY'
import json, sys
results = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
ours = max(results["trevanquil"] - results["trevanquil-start"], 1e-6)
peer = max(results["python3"] - results["python3-start"], 1e-6)
print(f"load 300 definitions, start-up taken off: trevanquil {ours*1000:.2f} ms, "
      f"python3 read+parse {peer*1000:.2f} ms, ratio {ours/peer:.2f}")
PY
