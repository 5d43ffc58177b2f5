#!/usr/bin/env bash
# Out of memory, under a lowered address-space limit, on the shapes that need
# the most memory per byte: at every limit the check either ends as it does
# without the limit, or stops with one of the out-of-memory lines (the
# front end's, a growing container's or string's own, or the one naming the
# file), and never crashes or reports a result computed without memory (a
# Base64 buffer that could not be had once read as empty data).
# Usage: out-of-memory.sh ORDALINT_BINARY [sanitized] [ORDALINT_EACH_BINARY]
# Skipped (status 77) under the sanitizers, whose shadow memory needs the
# address space and which abort on a failed allocation themselves.
bin=$1
each=${3:-}
if [ "${2:-}" = sanitized ]; then
  echo "skipped: the sanitizers reserve more address space than the limits leave"
  exit 77
fi
command -v prlimit >/dev/null || { echo "skipped: no prlimit"; exit 77; }
fails=0
passes=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

head='<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
# shape NAME OPEN REPEATED COUNT CLOSE
shape() {
  awk -v h="$head" -v o="$2" -v r="$3" -v n="$4" -v c="$5" \
    'BEGIN { printf "%s%s", h, o; for (i = 0; i < n; i++) printf "%s", r; printf "%s</dict>\n</plist>\n", c }' >"$tmp/$1.plist"
}
shape entries '<key>GUI</key><dict><key>Custom</key><dict><key>Entries</key><array>' '<dict/>' 40000 '</array></dict></dict>'
shape strings '<key>DisableDrivers</key><array>' '<string></string>' 300000 '</array>'
shape pairs '<key>ACPI</key><dict><key>RenameDevices</key><dict>' '<key></key><string></string>' 40000 '</dict></dict>'
shape nested '<key>Unknown</key>' '<array>' 1000000 ''
# Only Find, and long: decoded as empty it would draw a warning.
shape data '<key>KernelAndKextPatches</key><dict><key>KextsToPatch</key><array><dict><key>Find</key><data>' 'QUFBQUFB' 1000000 '</data></dict></array></dict>'

panic_line='A fatal error happened. System halted.'
for name in entries strings pairs nested data; do
  file=$tmp/$name.plist
  "$bin" "$file" >"$tmp/want-out" 2>"$tmp/want-err"
  want_rc=$?
  stopped=0
  limits=$(seq 2000000 250000 24000000; l=24000000; while [ $l -lt 800000000 ]; do l=$((l * 6 / 5)); echo $l; done)
  for limit in $limits; do
    prlimit --as="$limit" "$bin" "$file" >"$tmp/out" 2>"$tmp/err"
    rc=$?
    err=$(cat "$tmp/err")
    if [ "$rc" = "$want_rc" ] && cmp -s "$tmp/out" "$tmp/want-out" && cmp -s "$tmp/err" "$tmp/want-err"; then
      continue
    fi
    # Too little to load the program at all: the loader's, not ours.
    if [ "$rc" = 127 ] && [[ "$err" == *"error while loading shared libraries"* ||
                             "$err" == *"cannot allocate TLS data structures for initial thread"* ]]; then
      continue
    fi
    stopped=$((stopped + 1))
    if [ "$rc" = 1 ] && [ ! -s "$tmp/out" ] && { [ "$err" = "Out of memory while checking file '$file'" ] ||
         [[ "$err" =~ ^Cannot\ allocate\ [0-9]+\ bytes\ to\ read\ file\ \'$file\'$ ]]; }; then
      continue
    fi
    if [ "$rc" = 1 ] && [ ! -s "$tmp/err" ] && [ "$(tail -n 1 "$tmp/out")" = "$panic_line" ] &&
       grep -qE '^(XStringAbstract::Alloc|XObjArrayNC<TYPE>::CheckSize|XBuffer<T>::|XmlLiteParser::)' "$tmp/out"; then
      continue
    fi
    fails=$((fails + 1))
    echo "FAIL $name under --as=$limit: status $rc"
    echo "  stdout: $(head -c 300 "$tmp/out")"
    echo "  stderr: $(head -c 300 "$tmp/err")"
  done
  # The limits must have bitten, or nothing was tested.
  if [ "$stopped" -gt 0 ]; then
    passes=$((passes + 1))
  else
    fails=$((fails + 1))
    echo "FAIL $name: no limit ran out of memory"
  fi
done
# ordalint-each: a thread that cannot be started leaves the work to the
# others (or to the main thread), a file that cannot be read is that file's
# refusal, and a check that runs out of memory stops the run with the line
# naming its file.
if [ -n "$each" ]; then
  files=("$tmp/entries.plist" "$tmp/data.plist" "$tmp/strings.plist")
  "$each" -j 3 "${files[@]}" >"$tmp/want-out" 2>"$tmp/want-err"
  want_rc=$?
  for limit in $(seq 3000000 1000000 40000000); do
    prlimit --as="$limit" "$each" -j 3 "${files[@]}" >"$tmp/out" 2>"$tmp/err"
    rc=$?
    if [ "$rc" = "$want_rc" ] && cmp -s "$tmp/out" "$tmp/want-out" && cmp -s "$tmp/err" "$tmp/want-err"; then
      continue
    fi
    if [ "$rc" = 127 ] && grep -q "error while loading shared libraries" "$tmp/err"; then continue; fi
    # Every line on stderr one of those, and stdout the other files' findings
    # or a growing operation's own halt.
    if [ "$rc" = 1 ] && ! grep -vqE "^($tmp/[a-z]+\.plist: Cannot allocate [0-9]+ bytes to read file '$tmp/[a-z]+\.plist'|Out of memory while checking file '$tmp/[a-z]+\.plist'|Out of memory)\$" "$tmp/err" &&
       ! grep -q "terminate called" "$tmp/err"; then
      continue
    fi
    fails=$((fails + 1))
    echo "FAIL ordalint-each under --as=$limit: status $rc"
    echo "  stdout: $(head -c 300 "$tmp/out")"
    echo "  stderr: $(head -c 300 "$tmp/err")"
  done
  passes=$((passes + 1))

  # --fix at every limit: the file as it was or fixed whole, and never a
  # temporary file left beside it, whichever step ran out.
  mkdir "$tmp/fix"
  awk 'BEGIN { printf "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>Boot</key><dict><key>Timeoutt</key><integer>5</integer></dict>\n<key>DisableDrivers</key><array>"; for (i = 0; i < 200000; i++) printf "<string>d</string>"; printf "</array>\n</dict>\n</plist>\n" }' >"$tmp/slip.plist"
  cp "$tmp/slip.plist" "$tmp/fix/config.plist"
  "$each" --fix "$tmp/fix/config.plist" >/dev/null 2>&1
  cp "$tmp/fix/config.plist" "$tmp/slip.fixed"
  cmp -s "$tmp/slip.plist" "$tmp/slip.fixed" && { fails=$((fails + 1)); echo "FAIL the file to fix had no fix"; }
  outcomes=""
  for limit in $(seq 4000000 2000000 80000000); do
    cp "$tmp/slip.plist" "$tmp/fix/config.plist"
    prlimit --as="$limit" "$each" --fix "$tmp/fix/config.plist" >/dev/null 2>"$tmp/err"
    if [ "$(ls -A "$tmp/fix")" != config.plist ]; then
      fails=$((fails + 1))
      echo "FAIL --fix under --as=$limit left: $(ls -A "$tmp/fix") ($(head -c 300 "$tmp/err"))"
    fi
    if cmp -s "$tmp/fix/config.plist" "$tmp/slip.plist"; then outcomes="$outcomes as-it-was"
    elif cmp -s "$tmp/fix/config.plist" "$tmp/slip.fixed"; then outcomes="$outcomes fixed"
    else
      fails=$((fails + 1))
      echo "FAIL --fix under --as=$limit: the file is neither as it was nor fixed"
    fi
  done
  [[ "$outcomes" == *as-it-was* && "$outcomes" == *fixed* ]] || { fails=$((fails + 1)); echo "FAIL the limits never bit, or never let the fix through:$outcomes"; }
  passes=$((passes + 1))
fi
echo "$passes passed, $fails failed"
[ "$fails" = 0 ]
