#!/usr/bin/env bash
# Capturing a program's output: the "shell." command road (invoke harness, router,
# exec_command, JSON answer) beside Python's subprocess.run(capture_output=True), which
# also reads both pipes together. Prints both means and their ratio.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
invoke="$build_dir/trevanquil-invoke"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"   # keeps the harness's settings out of the real home

size=$((64 * 1024 * 1024))
head -c "$size" /dev/zero | tr '\0' a > "$work/input.txt"
params="{\"arguments\":[\"$work/input.txt\"]}"
python_capture="import subprocess; subprocess.run(['cat', '$work/input.txt'], capture_output=True, stdin=subprocess.DEVNULL)"

hyperfine --warmup 2 --runs 10 --export-json "$work/result.json" \
  -n trevanquil "$invoke action_call shell.cat '$params' > /dev/null 2>&1" \
  -n python-subprocess "python3 -c \"$python_capture\"" >/dev/null

python3 - "$work/result.json" <<'PY'
import json, sys
results = {r["command"]: r["mean"] for r in json.load(open(sys.argv[1]))["results"]}
ours, peer = results["trevanquil"], results["python-subprocess"]
print(f"capture 64 MiB: trevanquil {ours*1000:.1f} ms, python subprocess {peer*1000:.1f} ms, ratio {ours/peer:.2f}")
PY
