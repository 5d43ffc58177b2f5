#!/usr/bin/env bash
# A file cut anywhere must still end in messages and an exit status: every
# prefix of the bundled examples and of a few large fixtures is validated in
# process by robust_prefixes (in parallel shards), and a sample of them is
# run through the program itself, which must exit with 0 or 1, print its
# findings and write nothing to standard error (where sanitizer reports go).
# Usage: prefixes.sh ORDALINT_BINARY ROBUST_PREFIXES_BINARY
bin=$1
runner=$2
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

files=()
for f in "$here"/../../examples/*.plist "$here"/gui_subentries_limit.plist "$here"/acpi_complete.plist \
         "$here"/devices_all_keys.plist "$here"/kextpatches_entry_keys.plist "$here"/smbios_all_keys.plist; do
  [ -f "$f" ] && files+=("$f")
done
if [ ${#files[@]} = 0 ]; then
  echo "no file to cut"
  exit 1
fi

fails=0
shards=$(nproc 2>/dev/null || echo 2)
[ "$shards" -gt 8 ] && shards=8
pids=()
for ((i = 0; i < shards; ++i)); do
  timeout 900 "$runner" --shard="$i/$shards" "${files[@]}" >"$tmp/shard$i.out" 2>"$tmp/shard$i.err" &
  pids+=($!)
done
for ((i = 0; i < shards; ++i)); do
  wait "${pids[$i]}"
  rc=$?
  if [ "$rc" != 0 ] || [ -s "$tmp/shard$i.err" ]; then
    fails=$((fails + 1))
    echo "FAIL in-process shard $i/$shards: status $rc"
    grep -v ' 0 did not$' "$tmp/shard$i.out"
    head -n 40 "$tmp/shard$i.err"
  fi
done

# Through the front end: about forty cut points per file, both ends included.
runs=0
for f in "${files[@]}"; do
  size=$(wc -c <"$f")
  step=$((size / 20 + 1))
  for ((length = 0; length <= size; length += step)); do
    for cut in "$length" $((size - length)); do
      head -c "$cut" "$f" >"$tmp/cut.plist"
      timeout 60 "$bin" "$tmp/cut.plist" >"$tmp/out" 2>"$tmp/err"
      rc=$?
      runs=$((runs + 1))
      if { [ "$rc" != 0 ] && [ "$rc" != 1 ]; } || [ -s "$tmp/err" ] || [ ! -s "$tmp/out" ]; then
        fails=$((fails + 1))
        echo "FAIL $(basename "$f") cut at $cut bytes: status $rc"
        head -n 40 "$tmp/err"
      fi
    done
  done
done

echo "${#files[@]} files: every prefix in process, $runs cut files through the program, $fails failures"
[ "$fails" = 0 ]
