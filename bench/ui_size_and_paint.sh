#!/usr/bin/env bash
# Size of the built interface (plain and brotli) and its time to first paint in Chromium.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root/ui"
npm run --silent bench
