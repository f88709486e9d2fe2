#!/usr/bin/env bash
# Extraction beside unzip and 7z on the same archives: 10,000 small files, and one big
# entry (BENCH_UNZIP_BIG_MIB, default 500), each archive made by zip and by 7z.
# Prints wall time, peak memory and our time over the other tool's.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
invoke="$build_dir/trevanquil-invoke"
big_mib=${BENCH_UNZIP_BIG_MIB:-500}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"

mkdir -p "$work/small"
python3 - "$work/small" <<'PY'
import os, random, sys
random.seed(1)
words = [b"alpha ", b"beta ", b"gamma ", b"delta ", b"\n"]
for i in range(10000):
    d = os.path.join(sys.argv[1], "d%02d" % (i % 50))
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "f%05d.txt" % i), "wb") as f:
        f.write(b"".join(random.choice(words) for _ in range(random.randint(20, 400))))
PY
mkdir -p "$work/big"
# Half compressible text, half random bytes.
python3 - "$work/big/big.bin" "$big_mib" <<'PY'
import os, sys
size = int(sys.argv[2]) << 20
chunk = (b"the quick brown fox jumps over the lazy dog " * 1500)[:65536]
with open(sys.argv[1], "wb") as f:
    written = 0
    while written < size:
        f.write(chunk if (written >> 16) % 2 else os.urandom(65536))
        written += 65536
PY
(cd "$work/small" && zip -q -r "$work/small-zip.zip" . && 7z a -tzip "$work/small-7z.zip" . >/dev/null)
(cd "$work/big" && zip -q "$work/big-zip.zip" big.bin && 7z a -tzip -mx=1 "$work/big-7z.zip" big.bin >/dev/null)

# Best seconds and highest peak KiB of three runs, each extracting into a fresh folder.
measure() {
  local best=999999 peak=0 s kib
  for _ in 1 2 3; do
    rm -rf "$work/out"
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1
    read -r s kib <"$work/time"
    best=$(python3 -c "print(min($best, $s))")
    [ "$kib" -gt "$peak" ] && peak=$kib
  done
  echo "$best $peak"
}
ours() { measure "$invoke" action_call zip.unzip_file "{\"input_file\":\"$1\",\"output_dir\":\"$work/out\"}"; }

printf "%-16s %-8s %10s %10s %12s %8s\n" archive tool seconds peak_kib ours_seconds ratio
for archive in small-zip small-7z big-zip big-7z; do
  read -r our_s our_kib < <(ours "$work/$archive.zip")
  diff -rq "$work/out" "$work/${archive%-*}" >/dev/null || { echo "$archive: our extraction differs"; exit 1; }
  for tool in unzip 7z; do
    if [ $tool = unzip ]; then
      read -r s kib < <(measure unzip -q -o "$work/$archive.zip" -d "$work/out")
    else
      read -r s kib < <(measure 7z x -y "-o$work/out" "$work/$archive.zip")
    fi
    ratio=$(python3 -c "print(f'{$our_s / max($s, 0.01):.2f}')")
    printf "%-16s %-8s %10s %10s %12s %8s\n" "$archive" "$tool" "$s" "$kib" "$our_s" "${ratio}x"
  done
  echo "  ours: peak ${our_kib} KiB"
done
