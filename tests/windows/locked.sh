#!/usr/bin/env bash
# A file that another program holds without sharing it: the refusal line and
# status 1, by both programs, and the file is checked once it is let go of.
# (A file whose bytes another program has locked fails in the reads instead,
# with EACCES too; wine does not enforce such locks on reads.)
# Usage: locked.sh ORDALINT ORDALINT_EACH HOLD_FILE   (commands that run them)
bin=$(realpath "$1")
each=$(realpath "$2")
hold=$(realpath "$3")
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tests/integration/testlib.sh"
cd "$tmp" || exit 2

cp "$root/tests/integration/fixtures/clean.plist" held.plist
coproc holder { "$hold" held.plist; }
read -r -t 30 line <&"${holder[0]}"
line=${line%$'\r'}
[ "$line" = held ] || fail "the file was not held"
want="Cannot open file 'held.plist'. Errno Permission denied"
"$bin" held.plist >out 2>err
rc=$?
[ "$rc" = 1 ] && [ ! -s out ] && [ "$(cat err)" = "$want" ] && pass ||
  fail "ordalint, file held: status $rc, stderr $(cat err)"
"$each" held.plist >out 2>err
rc=$?
[ "$rc" = 1 ] && [ ! -s out ] && [ "$(cat err)" = "held.plist: $want" ] && pass ||
  fail "ordalint-each, file held: status $rc, stderr $(cat err)"
pid=$holder_PID
exec {holder[1]}>&-
wait "$pid"
# Let go of, the file is checked.
"$bin" held.plist >out 2>err && [ "$(cat out)" = "Your plist looks so wonderful. Well done!" ] && pass ||
  fail "the file let go of is not checked: $(cat out err)"

echo "$passes passed, $fails failed"
[ "$fails" = 0 ]
