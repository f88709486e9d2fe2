#!/usr/bin/env bash
# Time per `invoke` of a task's worker through its sandboxed frame, beside the bridge's own
# round trip (bench/task_invoke_bench.mjs) under Xvfb.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
TREVANQUIL_EXE="$build_dir/trevanquil" xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  node "$root/bench/task_invoke_bench.mjs"
