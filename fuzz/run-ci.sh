#!/usr/bin/env bash
# Builds the fuzz targets with the fuzz workflow preset (clang, ASan, UBSan,
# libFuzzer; out/build/fuzz) and runs each for its share of a bounded time
# from its seed corpus: the language server a sixth, the settings file and
# key patterns a twelfth, the validator the rest. Any crash, sanitizer report, leak, out-of-memory, timeout or panic
# fails the run; the input that showed it is left in out/build/fuzz/findings/.
#
# Usage: fuzz/run-ci.sh [SECONDS]          (default 180)
#   FUZZ_SEED=N   libFuzzer's -seed (default 1507, printed), so that a red run
#                 can be repeated
#   FUZZ_JOBS=N   fuzz in N processes at once (default 1)
#   FUZZ_WORK=DIR grow the corpora in DIR/config, DIR/lsp and DIR/settings and keep them
#                 (default: scratch copies, deleted afterwards, so the
#                 committed corpora are never rewritten)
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
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work/config" "$work/lsp" "$work/settings"
# The committed seeds (what the fixtures do not already give), the fixtures
# and the examples; the language server's own seeds.
cp fuzz/corpus/* tests/e2e/*.plist examples/*.plist "$work/config"/
cp fuzz/corpus-lsp/* "$work/lsp"/
cp fuzz/corpus-settings/* "$work/settings"/

findings=$build/findings
rm -rf "$findings"
mkdir -p "$findings"

parallel=()
[ "$jobs" -gt 1 ] && parallel=(-fork="$jobs")
lsp_seconds=$((seconds / 6))
settings_seconds=$((seconds / 12))
config_seconds=$((seconds - lsp_seconds - settings_seconds))

run() { # target seconds corpus dict...
  local target=$1 time=$2 corpus=$3 log=$build/$1.log status
  shift 3
  echo "fuzzing $target for $time seconds with -seed=$seed"
  set +e
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/$target" "${parallel[@]}" -seed="$seed" -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 \
    "$@" -artifact_prefix="$findings/$target-" -print_final_stats=1 "$corpus" >"$log" 2>&1
  status=$?
  set -e
  tail -n 30 "$log"
  if [ "$status" != 0 ] || [ -n "$(ls -A "$findings")" ] ||
     grep -qE 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer)|runtime error:|A fatal error happened' "$log"; then
    echo "fuzzing $target found a fault (status $status, -seed=$seed); log: $log, inputs: $findings/" >&2
    ls -l "$findings" >&2
    exit 1
  fi
  echo "fuzzing $target ran clean for $time seconds with -seed=$seed"
}
run ordalint_fuzz "$config_seconds" "$work/config" -dict=fuzz/plist.dict
[ "$lsp_seconds" -gt 0 ] && run ordalint_lsp_fuzz "$lsp_seconds" "$work/lsp" -dict=fuzz/lsp.dict
[ "$settings_seconds" -gt 0 ] && run ordalint_settings_fuzz "$settings_seconds" "$work/settings" -dict=fuzz/settings.dict
