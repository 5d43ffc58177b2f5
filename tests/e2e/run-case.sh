#!/bin/sh
# Runs ordalint on one NAME.plist from its own folder and compares standard
# output with NAME.out, standard error with NAME.err (empty when absent) and
# the exit status with NAME.rc (0 when absent). Prints a diff on failure.
bin=$1
case_file=$2
dir=$(dirname "$case_file")
name=$(basename "$case_file" .plist)
cd "$dir" || exit 2
tmp=$(mktemp -d) || exit 2
trap 'rm -rf "$tmp"' EXIT
"$bin" "$name.plist" >"$tmp/out" 2>"$tmp/err"
rc=$?
expected_rc=0
[ -f "$name.rc" ] && expected_rc=$(cat "$name.rc")
fail=0
if ! cmp -s "$tmp/out" "$name.out"; then
  echo "standard output differs for $name (--- expected, +++ actual):"
  diff -u "$name.out" "$tmp/out"
  fail=1
fi
expected_err=/dev/null
[ -f "$name.err" ] && expected_err="$name.err"
if ! cmp -s "$tmp/err" "$expected_err"; then
  echo "standard error differs for $name:"
  diff -u "$expected_err" "$tmp/err"
  fail=1
fi
if [ "$rc" != "$expected_rc" ]; then
  echo "exit status for $name: expected $expected_rc, got $rc"
  fail=1
fi
exit $fail
