#!/usr/bin/env bash
# Compares two ordalint binaries, byte for byte on standard output, standard
# error and exit status: over every end-to-end fixture, the fuzz corpus, the
# examples, generated files and the odd paths (missing, directory, FIFO,
# unreadable, empty, too large, bad argument counts, a full disk).
# Usage: same-as-baseline.sh OLD_BINARY NEW_BINARY [BENCH_GEN]   (bench_gen: 200 generated files)
old=$(realpath "$1")
new=$(realpath "$2")
gen=${3:+$(realpath "$3")}
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'chmod -R u+rwx "$tmp"; rm -rf "$tmp"' EXIT
same=0
differ=0

compare() { # ARGS...: runs both from the current directory
  "$old" "$@" >"$tmp/o.out" 2>"$tmp/o.err" </dev/null
  local orc=$?
  "$new" "$@" >"$tmp/n.out" 2>"$tmp/n.err" </dev/null
  local nrc=$?
  if [ "$orc" = "$nrc" ] && cmp -s "$tmp/o.out" "$tmp/n.out" && cmp -s "$tmp/o.err" "$tmp/n.err"; then
    same=$((same + 1))
  else
    differ=$((differ + 1))
    echo "DIFFERS: $* (status $orc, $nrc)"
  fi
}

for f in "$root"/tests/e2e/*.plist "$root"/fuzz/corpus/* "$root"/examples/*.plist "$root"/tests/integration/fixtures/*; do
  [ -f "$f" ] && compare "$f"
done
if [ -n "$gen" ]; then
  for seed in $(seq 1 200); do
    "$gen" config $((40000 + seed * 997)) "$seed" >"$tmp/gen.plist" 2>/dev/null || break
    compare "$tmp/gen.plist"
  done
fi

cd "$tmp" || exit 2
mkdir dir
mkfifo fifo
printf '<dict></dict>' >unreadable
chmod 000 unreadable
: >empty
truncate -s 2147483647 toolarge
printf '<dict>\n<key>A\xff</key>\n</dict>' >'odd name %s\n'
cp "$root/examples/config.plist" "$(printf 'with\nnewline.plist')"
for p in missing dir fifo unreadable empty toolarge /dev/null 'odd name %s\n' "$(printf 'with\nnewline.plist')" ''; do
  compare "$p"
done
compare
compare a b
# The refusal and output texts when standard output is a full disk.
for p in "$root/examples/config-with-findings.plist" missing; do
  "$old" "$p" >/dev/full 2>"$tmp/o.err"; orc=$?
  "$new" "$p" >/dev/full 2>"$tmp/n.err"; nrc=$?
  if [ "$orc" = "$nrc" ] && cmp -s "$tmp/o.err" "$tmp/n.err"; then same=$((same + 1)); else differ=$((differ + 1)); echo "DIFFERS: $p > /dev/full"; fi
done
echo "$same same, $differ differ"
[ "$differ" = 0 ]
