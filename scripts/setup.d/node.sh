#!/usr/bin/env bash
# Node.js and npm build the interface (Vite needs Node.js 20.19 or newer) and run the
# end-to-end harness. The machine's own Node.js is kept when it is new enough; Debian 12's
# packaged Node.js 18 is too old, so it is never installed in its place.
set -euo pipefail

required_major=20
required_minor=19

if ! command -v node >/dev/null; then
  echo "setup: Node.js ${required_major}.${required_minor} or newer is needed (with npm); install it and run again." >&2
  echo "setup: Debian 12's own nodejs package (18) is too old for the interface build." >&2
  exit 1
fi
version=$(node -p 'process.versions.node')
major=${version%%.*}
rest=${version#*.}
minor=${rest%%.*}
if [ "$major" -lt "$required_major" ] || { [ "$major" -eq "$required_major" ] && [ "$minor" -lt "$required_minor" ]; }; then
  echo "setup: Node.js $version is too old: the interface build needs ${required_major}.${required_minor} or newer." >&2
  exit 1
fi
if ! command -v npm >/dev/null; then
  echo "setup: npm is missing beside Node.js $version; install the npm that belongs to it and run again." >&2
  exit 1
fi
