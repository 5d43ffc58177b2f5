#!/usr/bin/env bash
# Runs two ordalint binaries on each file and names every file on which their
# standard output, standard error or exit status differ, byte for byte.
# Prints how many files were compared; exits 1 on any difference.
# Usage: compare-builds.sh OLD NEW FILE...     (FILE - reads the names from stdin)
set -uo pipefail
old=$1 new=$2; shift 2
one() { # old new file...
  local old=$1 new=$2 dir f; shift 2
  dir=$(mktemp -d)
  for f in "$@"; do
    "$old" "$f" >"$dir/o1" 2>"$dir/e1"; echo $? >"$dir/r1"
    "$new" "$f" >"$dir/o2" 2>"$dir/e2"; echo $? >"$dir/r2"
    cmp -s "$dir/o1" "$dir/o2" && cmp -s "$dir/e1" "$dir/e2" && cmp -s "$dir/r1" "$dir/r2" || echo "DIFFERS $f"
    echo "ran"
  done
  rm -rf "$dir"
}
export -f one
result=$(if [ "$*" = - ]; then cat; else printf '%s\n' "$@"; fi |
  tr '\n' '\0' | xargs -0 -P 4 -n 200 bash -c 'one "$@"' one "$old" "$new")
grep '^DIFFERS' <<<"$result"
echo "compared $(grep -c '^ran$' <<<"$result") files, $(grep -c '^DIFFERS' <<<"$result") differ"
! grep -q '^DIFFERS' <<<"$result"
