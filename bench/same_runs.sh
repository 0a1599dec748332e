#!/usr/bin/env bash
# Speed work must not change what the game does. This builds the game at BASE (default: where this
# branch leaves main) and at HEAD (default: this working tree's release build), runs every autoplay
# plan with both bots and fixed seeds on each, and compares the JSON summaries, the log files and
# the saved profiles byte for byte; each side reads its own data folder. Then it compares
# bench/state_digest, a hash of every rigidbody's pose and velocities in every frame of the same
# runs: a tiny numeric change that the summaries would round away still shows there.
#
#   bench/same_runs.sh [--base COMMIT] [--head COMMIT] [--seeds "1 2 3"] [--seconds "120 300"]
#                      [--jobs 4]
#
# Web requests go out in every run and their results (failures, in a sandbox) come back on the
# worker's time, so the log lines they write are left out of the comparison; nothing in the
# simulation waits on them. Exit 0 when every run matches; otherwise lists what differs and keeps
# the files.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
base=""
head=""
seeds="1 2 3"
durations="120 300"
jobs=4
while [[ $# -gt 0 ]]; do
  case "$1" in
    --base) base="$2"; shift 2 ;;
    --head) head="$2"; shift 2 ;;
    --seeds) seeds="$2"; shift 2 ;;
    --seconds) durations="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    *) echo "usage: $0 [--base COMMIT] [--head COMMIT] [--seeds LIST] [--seconds LIST] [--jobs N]" >&2; exit 2 ;;
  esac
done
[[ -n "$base" ]] || base="$(git -C "$repo" merge-base HEAD main)"
base="$(git -C "$repo" rev-parse --verify "$base^{commit}")"
network_lines='Error fetching ad status: |Ad_Status fetched from server: |Analytics: delivery failed'

# A commit is unpacked once, with this tree's bench/ dropped in (the digest tool measures from
# outside the engine, so it builds against either revision); ccache keeps the builds cheap.
tree_of() {
  local commit="$1" dir="${TMPDIR:-/tmp}/roadblaze-base-${1:0:12}"
  if [[ ! -d "$dir/src" ]]; then
    mkdir -p "$dir"
    git -C "$repo" archive "$commit" | tar -x -C "$dir"
  fi
  rm -rf "$dir/bench"
  cp -r "$repo/bench" "$dir/bench"
  cmake -S "$dir" -B "$dir/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRB_TESTS=OFF >/dev/null
  cmake --build "$dir/build/release" --target roadblaze state_digest -j "$jobs" >/dev/null
  echo "$dir"
}
base_dir="$(tree_of "$base")"
if [[ -n "$head" ]]; then
  head="$(git -C "$repo" rev-parse --verify "$head^{commit}")"
  head_dir="$(tree_of "$head")"
  head_name="${head:0:12}"
else
  cmake --build "$repo/build/release" --target roadblaze state_digest -j "$jobs" >/dev/null
  head_dir="$repo"
  head_name="this tree"
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/roadblaze-same-runs.XXXXXX")"

plans=()
missions=$(jq '.missions | length' "$head_dir/data/catalogue.json")
challenges=$(jq '.challenges | length' "$head_dir/data/catalogue.json")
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
  local side="$1" tree="$2" plan="$3" bot="$4" seed="$5" seconds="$6"
  local dir="$work/${plan//:/_}-$bot-$seed-$seconds/$side"
  mkdir -p "$dir"
  "$tree/build/release/roadblaze" --headless --data "$tree/data" --profile "$dir/profile.sqlite3" --seed "$seed" \
    --dt 0.0166666667 --autoplay "$plan" --bot "$bot" --seconds "$seconds" --log "$dir/log.full" \
    >"$dir/summary.json" 2>/dev/null || echo "exit $?" >>"$dir/summary.json"
  grep -v -E "$network_lines" "$dir/log.full" >"$dir/log.txt" || true
  sqlite3 "$dir/profile.sqlite3" "select key, kind, quote(value) from prefs order by key" >"$dir/profile.txt"
  rm -f "$dir"/profile.sqlite3* "$dir"/analytics*
}
export -f run_case
export work network_lines

while read -r plan bot seed s; do
  echo "before $base_dir $plan $bot $seed $s"
  echo "after $head_dir $plan $bot $seed $s"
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
digest after "$head_dir/build/release/bench/state_digest"
digests=$(wc -l <"$work/digest-after.txt")
digest_differ=$(diff "$work/digest-before.txt" "$work/digest-after.txt" | grep -c '^>' || true)
diff "$work/digest-before.txt" "$work/digest-after.txt" | grep '^>' | sed 's/^> /DIGEST DIFFERS: /' || true
echo "base ${base:0:12} vs $head_name: $total runs on each side, $differ files differ;" \
  "$digests state digests, $digest_differ differ"
if [[ $differ -eq 0 && $digest_differ -eq 0 ]]; then
  rm -rf "$work"
else
  echo "kept in $work"
  exit 1
fi
