#!/usr/bin/env bash
# Speed work must not change what the game does. This builds the game at BASE (default: where this
# branch leaves main) next to this tree's release build, runs every autoplay plan with both bots
# and fixed seeds on each, and compares the JSON summaries, the log files and the saved profiles
# byte for byte. Each side reads its own data folder. Then it compares bench/state_digest, a hash
# of every rigidbody's pose and velocities in every frame of the same runs: a tiny numeric change
# that the summaries would round away still shows there.
#
#   bench/same_runs.sh [--base COMMIT] [--seeds "1 2 3"] [--seconds "120 300"] [--jobs 4]
#
# Exit 0 when every run matches; otherwise lists the runs that differ (with their files kept).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
base=""
seeds="1 2 3"
durations="120 300"
jobs=4
while [[ $# -gt 0 ]]; do
  case "$1" in
    --base) base="$2"; shift 2 ;;
    --seeds) seeds="$2"; shift 2 ;;
    --seconds) durations="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    *) echo "usage: $0 [--base COMMIT] [--seeds LIST] [--seconds LIST] [--jobs N]" >&2; exit 2 ;;
  esac
done
[[ -n "$base" ]] || base="$(git -C "$repo" merge-base HEAD main)"
base="$(git -C "$repo" rev-parse --verify "$base^{commit}")"

# The base tree is unpacked once per commit, with this tree's bench/ dropped in (the digest tool
# measures from outside the engine, so it builds against either revision); ccache keeps it cheap.
base_dir="${TMPDIR:-/tmp}/roadblaze-base-${base:0:12}"
if [[ ! -d "$base_dir/src" ]]; then
  mkdir -p "$base_dir"
  git -C "$repo" archive "$base" | tar -x -C "$base_dir"
fi
rm -rf "$base_dir/bench"
cp -r "$repo/bench" "$base_dir/bench"
cmake -S "$base_dir" -B "$base_dir/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRB_TESTS=OFF >/dev/null
cmake --build "$base_dir/build/release" --target roadblaze state_digest -j "$jobs" >/dev/null
cmake --build "$repo/build/release" --target roadblaze state_digest -j "$jobs" >/dev/null

before="$base_dir/build/release/roadblaze"
after="$repo/build/release/roadblaze"
work="$(mktemp -d "${TMPDIR:-/tmp}/roadblaze-same-runs.XXXXXX")"

plans=()
missions=$(jq '.missions | length' "$repo/data/catalogue.json")
challenges=$(jq '.challenges | length' "$repo/data/catalogue.json")
for ((i = 0; i < missions; ++i)); do plans+=("mission:$i"); done
for ((i = 0; i < challenges; ++i)); do plans+=("challenge:$i"); done
plans+=(endless-oneway endless-twoway free)

cases="$work/cases"
: >"$cases"
for plan in "${plans[@]}"; do
  for bot in careful reckless; do
    for seed in $seeds; do
      for s in $durations; do echo "$plan $bot $seed $s" >>"$cases"; done
    done
  done
done

# One case on one side: the summary, the log and a dump of the profile it saved.
run_case() {
  local side="$1" binary="$2" data="$3" plan="$4" bot="$5" seed="$6" seconds="$7"
  local dir="$work/${plan//:/_}-$bot-$seed-$seconds/$side"
  mkdir -p "$dir"
  "$binary" --headless --data "$data" --profile "$dir/profile.sqlite3" --seed "$seed" --dt 0.0166666667 \
    --autoplay "$plan" --bot "$bot" --seconds "$seconds" --log "$dir/log.txt" >"$dir/summary.json" 2>/dev/null ||
    echo "exit $?" >>"$dir/summary.json"
  sqlite3 "$dir/profile.sqlite3" "select key, kind, quote(value) from prefs order by key" >"$dir/profile.txt"
  rm -f "$dir"/profile.sqlite3*
}
export -f run_case
export work

while read -r plan bot seed s; do
  echo "before $before $base_dir/data $plan $bot $seed $s"
  echo "after $after $repo/data $plan $bot $seed $s"
done <"$cases" | xargs -P "$jobs" -L 1 bash -c 'run_case "$@"' _

differ=0
total=0
for dir in "$work"/*/; do
  [[ -d "$dir/before" ]] || continue
  total=$((total + 1))
  for f in summary.json log.txt profile.txt; do
    if ! cmp -s "$dir/before/$f" "$dir/after/$f"; then
      echo "DIFFERS: $(basename "$dir") $f"
      differ=$((differ + 1))
    fi
  done
done
# The digest runs in-process with the source data folder of each side.
digest() {
  local side="$1" binary="$2"
  printf '%s\n' "${plans[@]}" | xargs -P "$jobs" -I{} \
    sh -c "'$binary' --seconds 120 --seeds '$seeds' '{}' >'$work/digest-$side-{}.txt'"
  for plan in "${plans[@]}"; do cat "$work/digest-$side-$plan.txt"; done >"$work/digest-$side.txt"
}
digest before "$base_dir/build/release/bench/state_digest"
digest after "$repo/build/release/bench/state_digest"
digests=$(wc -l <"$work/digest-after.txt")
if ! cmp -s "$work/digest-before.txt" "$work/digest-after.txt"; then
  diff "$work/digest-before.txt" "$work/digest-after.txt" | grep '^>' | sed 's/^> /DIGEST DIFFERS: /'
  differ=$((differ + 1))
fi
echo "base ${base:0:12} vs this tree: $total runs on each side, $digests state digests; $differ differ"
if [[ $differ -eq 0 ]]; then
  rm -rf "$work"
else
  echo "kept in $work"
  exit 1
fi
