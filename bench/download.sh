#!/usr/bin/env bash
# Our download beside `curl -o` on the same 127.0.0.1 server and file; prints the ratio.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
json=$(mktemp)
trap 'rm -f "$json"' EXIT
env -u http_proxy -u HTTP_PROXY -u ALL_PROXY -u all_proxy \
  "$build_dir/bench/download_bench" --benchmark_format=json --benchmark_out="$json" >/dev/null
python3 - "$json" <<'PY'
import json, sys
runs = {b["name"].split("/")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
ours, curl = runs["BM_Download_Ours"], runs["BM_Download_Curl"]
mib = lambda b: b["bytes_per_second"] / 2**20
print(f"ours {ours['real_time']:.0f} ms ({mib(ours):.0f} MiB/s), curl -o {curl['real_time']:.0f} ms "
      f"({mib(curl):.0f} MiB/s), ours/curl time ratio {ours['real_time'] / curl['real_time']:.2f}x")
PY
