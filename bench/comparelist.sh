#!/usr/bin/env bash
# Times `glimix-cli album list --json` on an album of COUNT items (10,000 unless given; 100000
# makes a 1.5 GB album) against `cat` of the same file, paired in one hyperfine run, with the
# tool's peak memory. The album is made once by the album loading benchmark and kept.
# Usage: bench/comparelist.sh [build folder] [COUNT]   (needs hyperfine)
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
count="${2:-10000}"
album="${GLIMMERIX_BENCH_LIST:-/tmp/glimmerix-bench-list}-$count.gmx"
cli="$build/bin/glimix-cli"
if [ ! -s "$album" ]; then
  GLIMMERIX_BENCH_ALBUM="$album" GLIMMERIX_BENCH_ITEMS="$count" \
    "$build/bench/bench_albumload" --benchmark_filter=catFile --benchmark_min_time=0.01 >/dev/null
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export GLIMMERIX_HOME="$work/home" QT_QPA_PLATFORM=offscreen
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
hyperfine -N -w 1 -r 10 --export-json "$work/list.json" \
  "cat $album" "$cli album list $album --json"
/usr/bin/time -f "album list --json: peak %M KB, %e s wall" "$cli" album list "$album" --json >/dev/null
python3 - "$work/list.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
cat, listed = (r["median"] for r in results)
print(f"median: cat {cat*1000:.1f} ms, album list --json {listed*1000:.1f} ms, ratio {listed/cat:.2f}x")
PY
