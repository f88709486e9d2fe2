#!/usr/bin/env bash
# The desktop shell's start, memory and bridge figures (bench/shell_bench.mjs) under Xvfb.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
TREVANQUIL_EXE="$build_dir/trevanquil" xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  node "$root/bench/shell_bench.mjs"
