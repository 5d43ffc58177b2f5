#!/usr/bin/env bash
# Compares two builds of the programs on many files: ordalint on each file,
# and ordalint-each in every format, with and without --hints, and --diff
# (what --fix would write), byte for byte on standard output, standard error
# and exit status. For changes that must not alter the output; not a CTest
# (it takes minutes), run it by hand and give its count in the change's note.
# Usage: compare-builds.sh OLD_BIN_DIR NEW_BIN_DIR [COUNT [SEED]]
#   COUNT generated files (default 20000: four fifths gen_cases.py, one fifth
#   gen_lists.py), plus the e2e fixtures, examples, integration fixtures and
#   the fuzz corpus. JOBS=N processes (default: the processors).
#   FORMATS="text json ..." the ordalint-each formats (default: all five).
#   EACH_ARGS="..." more arguments for every ordalint-each run.
#   KEEP=DIR keeps the generated files there (and reuses them next time).
set -uo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
count=${3:-20000}
seed=${4:-4242}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
jobs=${JOBS:-$(nproc)}
formats=${FORMATS:-text json sarif github gnu}
each_args=${EACH_ARGS:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

data=${KEEP:-$tmp/data}
if [ ! -f "$data/made-$count-$seed" ]; then
  rm -rf "$data"
  mkdir -p "$data/cases" "$data/lists"
  lists=$((count / 5))
  python3 "$here/gen_cases.py" "$data/cases" $((count - lists)) "$seed" "$root"/tests/e2e/*.plist "$root"/examples/*.plist &&
    python3 "$here/gen_lists.py" "$data/lists" "$lists" "$seed" || { echo "generating files failed"; exit 2; }
  touch "$data/made-$count-$seed"
fi
for f in "$root"/tests/e2e/*.plist "$root"/examples/*.plist "$root"/tests/integration/fixtures/* \
  "$root"/fuzz/corpus/* "$data"/cases/* "$data"/lists/*; do
  [ -f "$f" ] && printf '%s\0' "$f"
done >"$tmp/files"

share() { # file...
  local dir f format hints
  dir=$(mktemp -d "$tmp/share.XXXXXX")
  same() {
    cmp -s "$dir/o.out" "$dir/n.out" && cmp -s "$dir/o.err" "$dir/n.err" && [ "$(cat "$dir/o.rc")" = "$(cat "$dir/n.rc")" ]
  }
  run() { # program arguments...
    local p=$1; shift
    (cd "$dir" && "$old/$p" "$@" >o.out 2>o.err </dev/null; echo $? >o.rc)
    (cd "$dir" && "$new/$p" "$@" >n.out 2>n.err </dev/null; echo $? >n.rc)
  }
  for f in "$@"; do
    run ordalint "$f"
    same || echo "DIFFERS ordalint $f"
  done
  for format in $formats; do
    for hints in "" --hints; do
      run ordalint-each -j 1 --no-config --format "$format" $hints $each_args "$@"
      same && continue
      for f in "$@"; do
        run ordalint-each -j 1 --no-config --format "$format" $hints $each_args "$f"
        same || echo "DIFFERS ordalint-each --format $format${hints:+ $hints} $each_args $f"
      done
    done
  done
  run ordalint-each -j 1 --no-config --diff $each_args "$@"
  if ! same; then
    for f in "$@"; do
      run ordalint-each -j 1 --no-config --diff $each_args "$f"
      same || echo "DIFFERS ordalint-each --diff $each_args $f"
    done
  fi
  echo "ran $#"
  rm -rf "$dir"
}
export -f share
export old new formats each_args tmp
results=$(xargs -0 -P "$jobs" -n 50 bash -c 'share "$@"' share <"$tmp/files")
compared=$(sed -n 's/^ran //p' <<<"$results" | awk '{ n += $1 } END { print n + 0 }')
differing=$(grep -c '^DIFFERS' <<<"$results")
grep '^DIFFERS' <<<"$results" | head -n 200
echo "compared $compared files: $differing differences"
[ "$differing" -eq 0 ]
