#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang-14 under AddressSanitizer and UBSan into
# build/fuzz, then runs every target for N seconds (default 60), as many at once as there are cores,
# each from a seed corpus of small valid files (the test fixtures and the baked resources) and
# whatever earlier runs added to it.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# Crashes land in build/fuzz/crashes/<target>/; copy each into tests/data/fuzz/<target>/ once
# fixed, and the unit tests replay it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/setup.sh scripts/fuzz-packages.txt
secs=${1:-60}
shift || true
build=build/fuzz
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DIRONLEAP_FUZZ=ON -DIRONLEAP_TESTS=OFF >/dev/null
cmake --build "$build" --target ironleap_fuzzers

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/fuzz_*.cpp; do n=$(basename "$f" .cpp); targets+=("${n#fuzz_}"); done
fi

# Seeds: small valid files of each kind from the fixtures and, when baked, the resource tree.
seed() {  # seed TARGET FILE...
  local dir="$build/corpus/$1"; shift
  mkdir -p "$dir"
  for f in "$@"; do [ -f "$f" ] && [ "$(stat -c %s "$f")" -le 65536 ] && cp "$f" "$dir/" || true; done
}
res=build/release/res
seed tmx tests/data/tilemap/*.tmx $(ls $res/maps/*.tmx 2>/dev/null | head -3)
seed tiled_json tests/data/tilemap/*.tmj tests/data/tilemap/*.tsj tests/data/tilemap/*.tj
# Skeleton seeds carry their real atlas before a NUL byte (see fuzzSkeletonJson), so region
# lookups succeed and the fuzzer reaches the timelines, meshes and constraints.
seed skeleton_json tests/data/skeleton/*.json
for json in tests/data/skeleton/*.json $res/animations/*/*.json; do
  [ -f "$json" ] || continue
  atlas="${json%.json}.atlas"
  [ -f "$atlas" ] || atlas=$(ls "$(dirname "$json")"/*.atlas 2>/dev/null | head -1)
  [ -n "$atlas" ] && [ -f "$atlas" ] || continue
  out="$build/corpus/skeleton_json/with-atlas-$(basename "$json" .json)"
  { cat "$atlas"; printf '\0'; cat "$json"; } > "$out"
  [ "$(stat -c %s "$out")" -le 65536 ] || rm -f "$out"
done
seed atlas tests/data/skeleton/*.atlas $(ls $res/animations/*/*.atlas 2>/dev/null | head -3)
seed plist $(find tests/data $res -name '*.plist' 2>/dev/null | head -8)
seed spritesheet $(grep -l '<key>frames</key>' $(find tests/data $res -name '*.plist' 2>/dev/null) 2>/dev/null | head -5)
seed ccz_pvr $(find tests/data $res \( -name '*.pvr.ccz' -o -name '*.pvr' \) 2>/dev/null | head -5)
seed bmfont $(find tests/data $res -name '*.fnt' 2>/dev/null | head -5)
seed csv $(find tests/data $res -name '*.csv' 2>/dev/null | head -8)
mkdir -p "$build/corpus/save_values"
for v in MA== MTAwMA== LTU= OTk5OTk5OTk5OQ== ""; do printf '%s' "$v" > "$build/corpus/save_values/$(echo "$v" | md5sum | cut -c1-8)"; done

# As many targets at once as there are cores, so each gets its SECONDS of a whole core (all nine
# at once on CI's two cores left each a fifth of that, too little to reach the deeper faults).
# The corpus each grows stays in build/fuzz/corpus, so the next run starts where this one ended.
jobs=$(nproc)
pids=()
running=0
for t in "${targets[@]}"; do
  mkdir -p "$build/crashes/$t" "$build/corpus/$t"
  if [ "$running" -ge "$jobs" ]; then wait -n || true; running=$((running - 1)); fi
  ( "$build/fuzz/fuzz_$t" -max_total_time="$secs" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="$build/crashes/$t/" "$build/corpus/$t" >"$build/fuzz_$t.log" 2>&1
    echo $? > "$build/fuzz_$t.status" ) &
  pids+=($!)
  running=$((running + 1))
done
wait
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if [ "$(cat "$build/fuzz_$t.status" 2>/dev/null)" = 0 ]; then r=clean; else r=CRASHED; status=1; fi
  runs=$(grep -oE '^Done [0-9]+ runs' "$build/fuzz_$t.log" | grep -oE '[0-9]+' || echo "?")
  [ "$r" = CRASHED ] && runs=$(grep -oE '#[0-9]+' "$build/fuzz_$t.log" | tail -1 | tr -d '#')
  printf '%-14s %-8s %12s executions in %ss  (log: %s)\n' "$t" "$r" "$runs" "$secs" "$build/fuzz_$t.log"
done
exit $status
