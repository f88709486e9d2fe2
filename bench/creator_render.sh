#!/usr/bin/env bash
# The creator's rendering times in the real window (bench/creator_render_bench.mjs) under Xvfb.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
TREVANQUIL_EXE="$build_dir/trevanquil" xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  node "$root/bench/creator_render_bench.mjs"
