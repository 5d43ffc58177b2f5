#!/usr/bin/env bash
# Builds the fuzz target with the fuzz workflow preset (clang, ASan, UBSan,
# libFuzzer; out/build/fuzz) and runs it for a bounded time from the seed
# corpus. Any crash, sanitizer report, leak, out-of-memory, timeout or panic
# fails the run; the input that showed it is left in out/build/fuzz/findings/.
#
# Usage: fuzz/run-ci.sh [SECONDS]          (default 180)
#   FUZZ_SEED=N   libFuzzer's -seed (default 1507, printed), so that a red run
#                 can be repeated
#   FUZZ_JOBS=N   fuzz in N processes at once (default 1)
#   FUZZ_WORK=DIR grow the corpus in DIR and keep it (default: a scratch copy,
#                 deleted afterwards, so the committed corpus is never rewritten)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-180}
jobs=${FUZZ_JOBS:-1}
seed=${FUZZ_SEED:-1507}
build=out/build/fuzz

if [ -z "${CMAKE_GENERATOR:-}" ] && command -v ninja >/dev/null; then
  export CMAKE_GENERATOR=Ninja
fi
cmake --workflow --preset fuzz >/dev/null

if [ -n "${FUZZ_WORK:-}" ]; then
  work=$FUZZ_WORK
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
# The committed seeds (what the fixtures do not already give), the fixtures
# and the examples.
cp fuzz/corpus/* tests/e2e/*.plist examples/*.plist "$work"/

findings=$build/findings
rm -rf "$findings"
mkdir -p "$findings"
log=$build/fuzz.log

parallel=()
[ "$jobs" -gt 1 ] && parallel=(-fork="$jobs")
echo "fuzzing for $seconds seconds with -seed=$seed"
set +e
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0:detect_stack_use_after_return=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/fuzz/ordalint_fuzz" "${parallel[@]}" -seed="$seed" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -dict=fuzz/plist.dict -artifact_prefix="$findings/" -print_final_stats=1 "$work" >"$log" 2>&1
status=$?
set -e

tail -n 30 "$log"
if [ "$status" != 0 ] || [ -n "$(ls -A "$findings")" ] ||
   grep -qE 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer)|runtime error:|A fatal error happened' "$log"; then
  echo "fuzzing found a fault (status $status, -seed=$seed); log: $log, inputs: $findings/" >&2
  ls -l "$findings" >&2
  exit 1
fi
echo "fuzzing ran clean for $seconds seconds with -seed=$seed"
