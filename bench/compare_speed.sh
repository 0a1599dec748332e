#!/usr/bin/env bash
# Before and after, side by side: builds this tree's run benchmarks (frame_bench, whole_run_bench)
# against the engine at BASE and against this tree, runs the two builds in turn ROUNDS times (so
# both see the same load on a shared machine) and prints the median of every figure.
#
#   bench/compare_speed.sh [--base COMMIT] [--rounds 5] [--filter REGEX] [--jobs 4]
#
# BASE defaults to where this branch leaves main. The benchmarks measure from outside the engine
# (see bench/probes.h), so the same benchmark source builds against either revision.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
base=""
rounds=5
filter="."
jobs=4
while [[ $# -gt 0 ]]; do
  case "$1" in
    --base) base="$2"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    --filter) filter="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    *) echo "usage: $0 [--base COMMIT] [--rounds N] [--filter REGEX] [--jobs N]" >&2; exit 2 ;;
  esac
done
[[ -n "$base" ]] || base="$(git -C "$repo" merge-base HEAD main)"
base="$(git -C "$repo" rev-parse --verify "$base^{commit}")"

# The base engine with this tree's benchmarks dropped in, rebuilt whenever they change.
base_dir="${TMPDIR:-/tmp}/roadblaze-base-${base:0:12}"
if [[ ! -d "$base_dir/src" ]]; then
  mkdir -p "$base_dir"
  git -C "$repo" archive "$base" | tar -x -C "$base_dir"
fi
rm -rf "$base_dir/bench"
cp -r "$repo/bench" "$base_dir/bench"
cmake -S "$base_dir" -B "$base_dir/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRB_TESTS=OFF >/dev/null
cmake --build "$base_dir/build/release" --target frame_bench whole_run_bench -j "$jobs" >/dev/null
cmake --build "$repo/build/release" --target frame_bench whole_run_bench -j "$jobs" >/dev/null

out="$(mktemp -d "${TMPDIR:-/tmp}/roadblaze-compare.XXXXXX")"
for ((r = 1; r <= rounds; ++r)); do
  for side in before after; do
    dir="$repo"
    [[ $side == before ]] && dir="$base_dir"
    for b in frame_bench whole_run_bench; do
      "$dir/build/release/bench/$b" --benchmark_filter="$filter" --benchmark_format=json \
        >"$out/$side-$b-$r.json" 2>/dev/null
    done
  done
  echo "round $r of $rounds done" >&2
done

python3 - "$out" "$rounds" "${base:0:12}" <<'EOF'
import json, statistics, sys, glob, collections
out, rounds, base = sys.argv[1], int(sys.argv[2]), sys.argv[3]
figures = ["frame_us", "bullet_us", "ratio", "allocs/frame", "commits", "x_realtime", "x_with_boot", "boot_ms"]
data = collections.defaultdict(lambda: collections.defaultdict(list))  # (bench, figure) -> side -> values
names = []
for side in ("before", "after"):
    for path in sorted(glob.glob(f"{out}/{side}-*.json")):
        text = open(path).read()
        if not text.strip(): continue  # the filter matched nothing in that executable
        for b in json.loads(text)["benchmarks"]:
            if b.get("error_occurred"):
                print(f"{side} {b['name']}: {b.get('error_message')}")
                continue
            name = b["name"].split("/iterations")[0]
            if name not in names: names.append(name)
            for f in figures:
                if f in b: data[(name, f)][side].append(b[f])
print(f"medians of {rounds} rounds; before = {base}, after = this tree")
print(f"{'benchmark':34} {'figure':13} {'before':>10} {'after':>10} {'after/before':>13}")
for name in names:
    for f in figures:
        sides = data.get((name, f))
        if not sides: continue
        b = statistics.median(sides["before"]) if sides["before"] else float("nan")
        a = statistics.median(sides["after"]) if sides["after"] else float("nan")
        show = lambda v: f"{'n/a':>10}" if v < 0 else f"{v:10.3f}"  # not counted by that revision
        rel = f"{a / b:13.2f}" if b > 0 and a >= 0 else f"{'':13}"
        print(f"{name:34} {f:13} {show(b)} {show(a)} {rel}")
EOF
rm -rf "$out"
