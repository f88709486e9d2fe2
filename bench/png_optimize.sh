#!/usr/bin/env bash
# Side by side: our PNG optimiser beside oxipng (npm package oxipng, its default level -o 2,
# installed below the build folder for this script only) on the corpus of lib/png_corpus.sh.
# Each tool optimises every file in a process of its own, one process per core at a time.
# Ours runs twice: through the harness (as a caller of the command pays it) and through
# png_optimize_one (the same routine without the harness's start-up).
# Prints, per tool, the median wall and CPU seconds of PNG_BENCH_RUNS runs (3, the tools taking
# turns), the bytes written per part of the corpus, the files written larger than their input
# and the failures; then the ratios ours / oxipng. optipng -o2 and zopflipng join with
# PNG_BENCH_ALL=1 (slow). PNG_BENCH_CORPUS names a corpus folder to reuse.
# Usage: bench/png_optimize.sh BUILD_DIR
set -euo pipefail
build_dir=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${PNG_BENCH_RUNS:-3}
jobs=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" TREVANQUIL_LOG=error
mkdir -p "$work/data"

corpus=${PNG_BENCH_CORPUS:-}
if [ -z "$corpus" ] || [ ! -d "$corpus" ]; then
  corpus="$work/corpus"
  bash "$root/bench/lib/png_corpus.sh" "$corpus" >/dev/null 2>&1
fi
corpus=$(cd "$corpus" && pwd)
(cd "$corpus" && find . -maxdepth 1 -name '*.png' -printf '%f\n' | sort) >"$work/files"

peer_dir="$build_dir/bench-peer/oxipng"
if [ ! -d "$peer_dir/node_modules/oxipng" ]; then
  mkdir -p "$peer_dir"
  npm install --silent --no-audit --no-fund --prefix "$peer_dir" oxipng@1.0.1 >/dev/null 2>&1 || true
fi
# The package's own binary, called directly: its node wrapper would add node's start-up.
oxipng=$(find "$peer_dir/node_modules/oxipng/bin" -path '*linux*' -name oxipng -type f 2>/dev/null | head -n 1 || true)
[ -n "$oxipng" ] && chmod +x "$oxipng"

tools=(ours ours_no_startup)
[ -n "$oxipng" ] && tools+=(oxipng)
if [ "${PNG_BENCH_ALL:-0}" = 1 ]; then
  command -v optipng >/dev/null && tools+=(optipng)
  command -v zopflipng >/dev/null && tools+=(zopflipng)
fi

# run_tool TOOL OUT_DIR: every file once, $jobs processes at a time; prints "wall cpu".
run_tool() {
  local out=$2
  rm -rf "$out"
  mkdir -p "$out"
  local command
  case $1 in
    ours) command=("$build_dir/trevanquil-invoke" file_function_command_invoke file.image.png_optimize
                   "{\"input_file\":\"$corpus/{}\",\"output_file\":\"$out/{}\"}") ;;
    ours_no_startup) command=("$build_dir/bench/png_optimize_one" "$corpus/{}" "$out/{}") ;;
    oxipng) command=("$oxipng" -o 2 --out "$out/{}" "$corpus/{}") ;;
    optipng) command=(optipng -o2 -quiet -out "$out/{}" "$corpus/{}") ;;
    zopflipng) command=(zopflipng -y "$corpus/{}" "$out/{}") ;;
  esac
  /usr/bin/time -f '%e %U %S' -o "$work/time" xargs -a "$work/files" -P "$jobs" -I{} "${command[@]}" \
    >/dev/null 2>&1 || true
  awk '{ printf "%s %.2f\n", $1, $2 + $3 }' "$work/time"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

declare -A wall cpu bytes larger missing
# The tools take turns run by run, so that a change in the machine's load falls on all alike.
for t in "${tools[@]}"; do : >"$work/walls.$t"; : >"$work/cpus.$t"; done
for ((r = 0; r < runs; r++)); do
  for t in "${tools[@]}"; do
    read -r w c < <(run_tool "$t" "$work/out/$t")
    echo "$w" >>"$work/walls.$t"
    echo "$c" >>"$work/cpus.$t"
  done
done
for t in "${tools[@]}"; do
  wall[$t]=$(median <"$work/walls.$t")
  cpu[$t]=$(median <"$work/cpus.$t")
  # Bytes per part of the corpus (the name's prefix), files larger than their input, failures.
  read -r bytes[$t] larger[$t] missing[$t] < <(
    while read -r f; do
      in=$(stat -c %s "$corpus/$f")
      if [ -f "$work/out/$t/$f" ]; then echo "$f $in $(stat -c %s "$work/out/$t/$f")"; else echo "$f $in -1"; fi
    done <"$work/files" | tee "$work/sizes.$t" |
      awk '$3 < 0 { m++; next } { b += $3; if ($3 > $2) l++ } END { print b + 0, l + 0, m + 0 }')
done

total_in=$(awk '{ s += $2 } END { print s }' "$work/sizes.${tools[0]}")
echo "corpus: $(wc -l <"$work/files") files, $total_in bytes; $jobs processes at a time; median of $runs runs"
printf '%-16s %9s %9s %12s %8s %8s\n' tool wall_s cpu_s bytes larger failed
for t in "${tools[@]}"; do
  printf '%-16s %9s %9s %12s %8s %8s\n' "$t" "${wall[$t]}" "${cpu[$t]}" "${bytes[$t]}" "${larger[$t]}" "${missing[$t]}"
done
echo "bytes by part of the corpus (input, then each tool):"
for part in $(sed 's/_.*//' "$work/files" | sort -u); do
  printf '  %-8s %12s' "$part" "$(awk -v p="$part" 'index($1, p "_") == 1 { s += $2 } END { print s + 0 }' "$work/sizes.${tools[0]}")"
  for t in "${tools[@]}"; do
    printf ' %s=%s' "$t" "$(awk -v p="$part" 'index($1, p "_") == 1 && $3 >= 0 { s += $3 } END { print s + 0 }' "$work/sizes.$t")"
  done
  echo
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 == 0) print "n/a"; else printf "%.3f", a / b }'; }
for t in "${tools[@]}"; do
  case $t in ours | ours_no_startup) continue ;; esac
  for o in ours ours_no_startup; do
    printf '%s / %s: wall %s  cpu %s  bytes %s\n' "$o" "$t" "$(ratio "${wall[$o]}" "${wall[$t]}")" \
      "$(ratio "${cpu[$o]}" "${cpu[$t]}")" "$(ratio "${bytes[$o]}" "${bytes[$t]}")"
  done
done
[ -z "$oxipng" ] && echo "oxipng not available (npm package oxipng): left out"
exit 0
