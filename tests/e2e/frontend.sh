#!/usr/bin/env bash
# The front end's own paths: argument count, files that cannot be examined,
# opened, read or held, odd paths, and a report that cannot be written.
# Usage: frontend.sh ORDALINT_BINARY [sanitized | node]
# (sanitized or node: no test under a limited address space, which the
# sanitizers' shadow memory and Node's own reservations need)
bin=$1
sanitized=${2:-}
fails=0
passes=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# check NAME EXPECTED_RC EXPECTED_STDOUT EXPECTED_STDERR -- ARGS...
# With address_space_kb set, the program runs under that ulimit -v.
check() {
  local name=$1 want_rc=$2 want_out=$3 want_err=$4
  shift 5
  (if [ -n "${address_space_kb:-}" ]; then ulimit -v "$address_space_kb"; fi; exec "$bin" "$@") >"$tmp/out" 2>"$tmp/err" </dev/null
  local rc=$?
  local out err
  out=$(cat "$tmp/out"; echo x); out=${out%x}
  err=$(cat "$tmp/err"; echo x); err=${err%x}
  if [ "$rc" = "$want_rc" ] && [ "$out" = "$want_out" ] && [ "$err" = "$want_err" ]; then
    passes=$((passes + 1))
  else
    fails=$((fails + 1))
    echo "FAIL $name: status $rc (want $want_rc)"
    echo "  stdout: $(printf '%q' "$out") (want $(printf '%q' "$want_out"))"
    echo "  stderr: $(printf '%q' "$err") (want $(printf '%q' "$want_err"))"
  fi
}

clean='<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
</dict>
</plist>
'
well_done='Your plist looks so wonderful. Well done!
'
usage='Usage Ordalint path_to_config.plist
'
eof_error='Error: Unexpected end of file at line 1 col 1

'

printf '%s' "$clean" >"$tmp/clean.plist"
check no-argument 255 "" "$usage" --
check two-arguments 255 "" "$usage" -- "$tmp/clean.plist" "$tmp/clean.plist"
check clean 0 "$well_done" "" -- "$tmp/clean.plist"
check missing 1 "" "Cannot stat file '$tmp/missing.plist'
" -- "$tmp/missing.plist"
check directory 1 "" "Cannot read file '$tmp'. Errno Is a directory
" -- "$tmp"
# No options: what people try first is a path like any other (CTest's
# folder holds no such files).
for option in --help -h --version; do
  check "option$option" 1 "" "Cannot stat file '$option'
" -- "$option"
done
: >"$tmp/empty.plist"
check empty-file 1 "$eof_error" "" -- "$tmp/empty.plist"
mkfifo "$tmp/fifo"
check fifo-without-writer 1 "$eof_error" "" -- "$tmp/fifo"
# A path that is not a regular file is read to its end, whatever its stat
# size: a pipe (also one whose writer is slow), a character device; and
# /dev/zero is refused once it passes the limit.
here=$(cd "$(dirname "$0")" && pwd)
"$bin" "$here/acpi_keys.plist" >"$tmp/want-out" 2>"$tmp/want-err"
want_rc=$?
for writer in "cat" "sleep 0.3; cat"; do
  (eval "$writer") <"$here/acpi_keys.plist" | "$bin" /dev/stdin >"$tmp/out" 2>"$tmp/err"
  rc=$?
  if [ "$rc" = "$want_rc" ] && cmp -s "$tmp/out" "$tmp/want-out" && cmp -s "$tmp/err" "$tmp/want-err"; then
    passes=$((passes + 1))
  else
    fails=$((fails + 1))
    echo "FAIL pipe on /dev/stdin ($writer): status $rc (want $want_rc), stdout $(head -c 200 "$tmp/out")"
  fi
done
check dev-null 1 "$eof_error" "" -- /dev/null
# An endless device has no length to name; after its first NUL nothing is
# kept, so it is refused in a tenth of the address space its bytes would fill
# (not under sanitizers, whose shadow memory needs the address space).
# /dev/urandom is the same case, its first NUL a few hundred bytes in, and
# takes seconds to give 2 GiB.
limit=200000
[ -n "$sanitized" ] && limit=
address_space_kb=$limit check "endless /dev/zero" 1 "" "Cannot check file '/dev/zero': it is longer than the 2147483646 bytes a configuration may have
" -- /dev/zero
printf '<dict>\0<key>x</key></dict>' >"$tmp/nul.plist"
check nul-ends-text 1 "Error: Unexpected end of file at line 1 col 7

Error: Unexpected end of file at line 1 col 7

" "" -- "$tmp/nul.plist"
# Through a pipe, where the bytes after the NUL are counted and dropped, the
# report is the same.
"$bin" "$tmp/nul.plist" >"$tmp/want-out" 2>"$tmp/want-err"
want_rc=$?
cat "$tmp/nul.plist" "$tmp/nul.plist" | "$bin" /dev/stdin >"$tmp/out" 2>"$tmp/err"
rc=$?
if [ "$rc" = "$want_rc" ] && cmp -s "$tmp/out" "$tmp/want-out" && cmp -s "$tmp/err" "$tmp/want-err"; then
  passes=$((passes + 1))
else
  fails=$((fails + 1))
  echo "FAIL NUL through a pipe: status $rc (want $want_rc), stdout $(head -c 200 "$tmp/out")"
fi

# Odd paths are printed as they are, never interpreted.
for odd in "with space.plist" "100%s%d%n.plist" $'\xff\xfe-not-utf8.plist'; do
  cp "$tmp/clean.plist" "$tmp/$odd"
  check "odd path $(printf '%q' "$odd")" 0 "$well_done" "" -- "$tmp/$odd"
  check "odd missing path $(printf '%q' "$odd")" 1 "" "Cannot stat file '$tmp/missing $odd'
" -- "$tmp/missing $odd"
done

if [ "$(id -u)" != 0 ]; then
  cp "$tmp/clean.plist" "$tmp/locked.plist"
  chmod 000 "$tmp/locked.plist"
  check unreadable 1 "" "Cannot open file '$tmp/locked.plist'. Errno Permission denied
" -- "$tmp/locked.plist"
fi

# Too large to name every line and column in 32 bits (sparse: no disk used).
# One byte less is refused too: the end of 2147483647 bytes on one line would
# be column 2147483648.
for size in 2147483648 2147483647; do
  truncate -s "$size" "$tmp/huge.plist"
  check "too-large-$size" 1 "" "Cannot check file '$tmp/huge.plist': it is $size bytes long, more than the 2147483646 bytes a configuration may have
" -- "$tmp/huge.plist"
done

# A buffer that cannot be allocated (address space limited; not under sanitizers,
# whose shadow memory needs the address space).
if [ -z "$sanitized" ]; then
  size=1500000000
  truncate -s "$size" "$tmp/big.plist"
  address_space_kb=400000 check "allocation of $size bytes" 1 "" \
    "Cannot allocate $((size + 1)) bytes to read file '$tmp/big.plist'
" -- "$tmp/big.plist"
  # The text is held once: room for one buffer of 700000001 bytes is enough.
  size=700000000
  truncate -s "$size" "$tmp/big.plist"
  address_space_kb=1000000 check "held once, $size bytes" 1 "Error: Unexpected end of file at line 1 col 1

" "" -- "$tmp/big.plist"
fi

# A report that cannot be written is a failure, not a success.
if [ -w /dev/full ]; then
  "$bin" "$tmp/clean.plist" >/dev/full 2>"$tmp/err"
  rc=$?
  if [ "$rc" = 1 ] && [ "$(cat "$tmp/err")" = "Cannot write the report to standard output. Errno No space left on device" ]; then
    passes=$((passes + 1))
  else
    fails=$((fails + 1))
    echo "FAIL dev-full: status $rc, stderr $(cat "$tmp/err")"
  fi
fi

echo "$passes passed, $fails failed"
[ "$fails" = 0 ]
