#!/usr/bin/env bash
# Start-up: one `trevanquil-invoke action_call is.dev '{}'` beside /bin/true and a plain C++
# hello-world built with the same compiler flags (RelWithDebInfo, --as-needed). Each is run
# RUNS times, taking turns, and the CPU time (user + system) of the children is summed from
# the kernel's accounting. Prints the mapped libraries (ldd), CPU ms per run and the ratios.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
invoke="$build_dir/trevanquil-invoke"
runs=${RUNS:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"   # keeps the harness's settings out of the real home

cat > "$work/hello.cpp" <<'CPP'
#include <iostream>
#include <string>
int main(int argc, char** argv) {
  std::string greeting = argc > 5 ? argv[1] : "hello";
  std::cout << greeting << '\n';
}
CPP
c++ -std=c++20 -O2 -g -DNDEBUG -Wall -Wextra -Wl,--as-needed -o "$work/hello" "$work/hello.cpp"
"$invoke" action_call is.dev '{}' > /dev/null 2>&1 || true   # first run writes the settings

python3 - "$runs" "$invoke" "$work/hello" <<'PY'
import os, resource, subprocess, sys
runs, invoke, hello = int(sys.argv[1]), sys.argv[2], sys.argv[3]
commands = {
    "trevanquil-invoke is.dev": [invoke, "action_call", "is.dev", "{}"],
    "/bin/true": ["/bin/true"],
    "c++ hello-world": [hello],
}
def libraries(path):
    out = subprocess.run(["ldd", path], capture_output=True, text=True).stdout
    return len([line for line in out.splitlines() if line.strip()])
cpu = {name: 0.0 for name in commands}
for _ in range(runs):
    for name, argv in commands.items():
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu[name] += (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
per_run = {name: total * 1000 / runs for name, total in cpu.items()}
for name, argv in commands.items():
    print(f"{name}: {libraries(argv[0])} lines of ldd, {per_run[name]:.2f} ms CPU per run")
ours = per_run["trevanquil-invoke is.dev"]
print(f"ratio to /bin/true {ours / max(per_run['/bin/true'], 1e-6):.1f}, "
      f"to the c++ hello-world {ours / max(per_run['c++ hello-world'], 1e-6):.1f} ({runs} runs each)")
PY
