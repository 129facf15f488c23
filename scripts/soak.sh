#!/usr/bin/env bash
# A long deterministic headless play under AddressSanitizer and UBSan: one level of each chapter
# and one of the first chapter's later ones, FRAMES frames each (default 5100: over 20,000 level
# frames in all), the hero jumping and swinging on the spot with a fixed seed, drawn through the real
# GL path. Fails on any sanitizer report (leaks included), on a run that ends early or badly, and
# on a run whose peak memory passes LIMIT_MB (default 900; a run that kept every frame's GL buffers
# passed 3 GB within 10,000 frames).
#   scripts/soak.sh [FRAMES] [LIMIT_MB]      (needs build/asan, e.g. from ./test asan)
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-5100}
limit_mb=${2:-900}
bin=build/asan/ironleap
[ -x "$bin" ] || { echo "soak: no $bin (build the asan preset first: ./test asan)" >&2; exit 1; }
work=$(mktemp -d /tmp/ironleap-soak-XXXXXX)
trap 'rm -rf "$work"' EXIT
for ((f = 5; f < frames; f += 24)); do
  echo "$f press jump"; echo "$((f + 3)) press attack"; echo "$((f + 5)) release attack"; echo "$((f + 12)) release jump"
done > "$work/play.script"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=64:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}halt_on_error=1:print_stacktrace=1"
total=0
status=0
for level in 1-1 1-3 2-1 3-1; do
  start=$SECONDS
  "$bin" --headless --seed 3 --save "$work/save-$level" --level "$level" --frames "$frames" \
    --script "$work/play.script" >"$work/out" 2>"$work/err" &
  pid=$!
  peak=0
  # VmHWM is the peak so far; the last reading before the exit is the run's peak within a second.
  while kill -0 "$pid" 2>/dev/null; do
    hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak=$hwm
    sleep 0.5
  done
  rc=0
  wait "$pid" || rc=$?
  result=$(grep '^result' "$work/out" || true)
  ran=$(sed -n 's/.*frames=\([0-9]*\).*/\1/p' <<<"$result")
  total=$((total + ${ran:-0}))
  verdict=ok
  if [ "$rc" -ne 0 ]; then verdict="exit status $rc"
  elif grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/err"; then verdict="sanitizer report"
  elif [[ "$result" != "result none "* ]]; then verdict="the level ended early: $result"
  elif [ "$peak" -gt $((limit_mb * 1024)) ]; then verdict="peak memory over $limit_mb MB"
  fi
  printf 'soak %s: %s level frames, peak %d MB, %ds: %s\n' "$level" "${ran:-?}" $((peak / 1024)) $((SECONDS - start)) "$verdict"
  if [ "$verdict" != ok ]; then
    status=1
    grep -E -A30 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/err" | head -60 >&2 || true
  fi
done
echo "soak: $total level frames in all"
[ "$total" -ge 20000 ] || { [ "$status" -ne 0 ] || echo "soak: fewer than 20,000 frames" >&2; status=1; }
exit $status
