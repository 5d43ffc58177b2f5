#!/usr/bin/env bash
# The gate against an earlier build: the commit pinned in tests/baseline/COMMIT
# is built once (its two programs, Release, with ninja) in
# BINARY_DIR/baseline/COMMIT, kept there until the pin moves, and this build's
# ordalint and ordalint-each must give its standard output, standard error and
# exit status byte for byte: on the e2e fixtures, the examples, the
# integration fixtures, the fuzz corpus and a seeded set of generated files;
# ordalint-each in each format with and without --hints; ordalint also on the
# odd paths (missing, a folder, a FIFO, empty, too large, bad argument counts,
# a full disk).
# Usage: baseline.sh CMAKE_COMMAND BINARY_DIR ORDALINT ORDALINT_EACH
#   BASELINE_JOBS=N   build and compare with N processes (default 2)
set -uo pipefail
cmake=$1
binary_dir=$(realpath "$2")
new=$(realpath "$3")
new_each=$(realpath "$4")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
jobs=${BASELINE_JOBS:-2}
. "$here/testlib.sh"
trap 'chmod -R u+rwx "$tmp"; rm -rf "$tmp"' EXIT

# The formats of ordalint-each that the pinned commit has: one added later
# joins this list when the pin moves to a commit that has it.
formats="text json sarif github gnu"

pin=$(sed -n 's/^\([0-9a-f]\{7,40\}\)\([[:space:]].*\)\{0,1\}$/\1/p' "$root/tests/baseline/COMMIT" | head -n 1)
for tool in git ninja python3; do
  command -v "$tool" >/dev/null || { echo "FAIL the baseline gate needs $tool"; exit 1; }
done
if [ -z "$pin" ]; then
  echo "FAIL tests/baseline/COMMIT names no commit"
  exit 1
fi
if ! commit=$(git -C "$root" rev-parse -q --verify "$pin^{commit}" 2>/dev/null); then
  echo "FAIL the pinned commit $pin (tests/baseline/COMMIT) is not in $root: the gate needs the history up to it" \
    "(a full clone, or git fetch --unshallow)"
  exit 1
fi

# Built from the commit's files (git archive: the repository gets no worktree
# to prune); an earlier pin's build is removed.
base=$binary_dir/baseline/$commit
old=$base/build/ordalint
old_each=$base/build/ordalint-each
if [ ! -f "$base/built" ]; then
  rm -rf "$binary_dir/baseline"
  mkdir -p "$base/src"
  echo "building the baseline $commit in $base"
  if ! { git -C "$root" archive "$commit" | tar -x -C "$base/src" &&
    "$cmake" -S "$base/src" -B "$base/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORDALINT_TESTS=OFF &&
    "$cmake" --build "$base/build" -j "$jobs" --target ordalint ordalint-each; } >"$base/build.log" 2>&1; then
    tail -n 30 "$base/build.log"
    echo "FAIL the baseline $commit did not build (log: $base/build.log)"
    exit 1
  fi
  touch "$base/built"
fi

# The files: the fixtures and the corpus, and generated ones (the same seeds
# always write the same files).
files=$tmp/files
mkdir -p "$tmp/cases" "$tmp/lists"
python3 "$root/tests/tools/gen_cases.py" "$tmp/cases" 1200 24 "$root"/tests/e2e/*.plist "$root"/examples/*.plist &&
  python3 "$root/tests/tools/gen_lists.py" "$tmp/lists" 300 24 || { echo "FAIL generating files"; exit 1; }
for f in "$root"/tests/e2e/*.plist "$root"/examples/*.plist "$root"/tests/integration/fixtures/* \
  "$root"/fuzz/corpus/* "$tmp"/cases/* "$tmp"/lists/*; do
  [ -f "$f" ] && printf '%s\0' "$f"
done >"$files"

# One share of the files: ordalint on each, then ordalint-each on all of them
# at once in every format (a share that differs is compared file by file, to
# name the file). Prints "ran N" and a DIFFERS line per difference.
share() { # file...
  local dir f format hints
  dir=$(mktemp -d "$tmp/share.XXXXXX")
  same() { # whether the two programs' last results are equal
    cmp -s "$dir/o.out" "$dir/n.out" && cmp -s "$dir/o.err" "$dir/n.err" && [ "$(cat "$dir/o.rc")" = "$(cat "$dir/n.rc")" ]
  }
  run() { # old new arguments...
    local o=$1 n=$2; shift 2
    "$o" "$@" >"$dir/o.out" 2>"$dir/o.err" </dev/null; echo $? >"$dir/o.rc"
    "$n" "$@" >"$dir/n.out" 2>"$dir/n.err" </dev/null; echo $? >"$dir/n.rc"
  }
  for f in "$@"; do
    run "$old" "$new" "$f"
    same || echo "DIFFERS ordalint $f"
  done
  for format in $formats; do
    for hints in "" --hints; do
      run "$old_each" "$new_each" -j 1 --format "$format" $hints "$@"
      same && continue
      for f in "$@"; do
        run "$old_each" "$new_each" -j 1 --format "$format" $hints "$f"
        same || echo "DIFFERS ordalint-each --format $format${hints:+ $hints} $f"
      done
    done
  done
  echo "ran $#"
  rm -rf "$dir"
}
export -f share
export old new old_each new_each formats tmp
results=$(xargs -0 -P "$jobs" -n 60 bash -c 'share "$@"' share <"$files")
compared=$(sed -n 's/^ran //p' <<<"$results" | awk '{ n += $1 } END { print n + 0 }')
while read -r line; do
  [ -n "$line" ] && fail "$line"
done < <(grep '^DIFFERS' <<<"$results")
[ "$compared" -gt 0 ] && pass || fail "no file was compared"

# The odd paths and argument counts, run from a scratch folder.
cd "$tmp" || exit 1
odd() { # label, arguments...
  local label=$1; shift
  "$old" "$@" >o.out 2>o.err </dev/null; local orc=$?
  "$new" "$@" >n.out 2>n.err </dev/null; local nrc=$?
  if [ "$orc" = "$nrc" ] && cmp -s o.out n.out && cmp -s o.err n.err; then pass; else fail "ordalint $label (status $orc, $nrc)"; fi
}
mkdir folder
mkfifo fifo
printf '<dict></dict>' >unreadable
chmod 000 unreadable
: >empty
truncate -s 2147483647 toolarge
printf '<dict>\n<key>A\xff</key>\n</dict>' >'odd name %s\n'
cp "$root/examples/config.plist" "$(printf 'with\nnewline.plist')"
for p in missing folder fifo unreadable empty toolarge /dev/null 'odd name %s\n' "$(printf 'with\nnewline.plist')" ''; do
  odd "'$p'" "$p"
done
odd "without arguments"
odd "with two arguments" a b
# The refusal and output texts when standard output is a full disk.
for p in "$root/examples/config-with-findings.plist" missing; do
  "$old" "$p" >/dev/full 2>o.err; orc=$?
  "$new" "$p" >/dev/full 2>n.err; nrc=$?
  if [ "$orc" = "$nrc" ] && cmp -s o.err n.err; then pass; else fail "ordalint $p > /dev/full"; fi
done

echo "compared $compared files with the baseline $commit"
echo "$passes passed, $fails failed"
[ "$fails" = 0 ]
