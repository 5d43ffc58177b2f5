#!/bin/sh
# The bundled examples are also run as end-to-end cases; those copies must stay
# byte-identical to the files under examples/, or the cases would check
# something other than what users are shown.
# Usage: check-examples.sh [SOURCE_ROOT]   (default: two levels above this script)
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
passed=0
failed=0

same() {
  if cmp -s "$root/$1" "$root/$2"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $2 differs from $1 (or one of them is missing)"
  fi
}

same examples/config.plist tests/e2e/example_clean.plist
same examples/config-with-findings.plist tests/e2e/example_findings.plist
same examples/config-with-findings.out tests/e2e/example_findings.out

# The clean example has no .out beside it: its expected output is the
# congratulation line alone.
if [ "$(cat "$root/tests/e2e/example_clean.out" 2>/dev/null)" = "Your plist looks so wonderful. Well done!" ] \
   && [ "$(wc -l <"$root/tests/e2e/example_clean.out")" -eq 1 ]; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  echo "FAIL: tests/e2e/example_clean.out is not the congratulation line alone"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
