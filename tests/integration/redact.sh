#!/usr/bin/env bash
# ordalint-each --redact FILE: on a file that fills every identifying key
# (and a misspelt one, and values that repeat or quote them), no identifying
# value is left, and ordalint's findings are those of the file as it was
# (the placeholders check as the values did); a file that cannot be read
# says so, and the option needs its file.
# Usage: redact.sh ORDALINT_BINARY ORDALINT_EACH_BINARY
ordalint=$(realpath "$1")
each=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/testlib.sh"
cd "$tmp" || exit 2

cp "$here/fixtures/identifying.plist" config.plist
# The values of the identifying keys in the fixture, and of the misspelt one.
values=(C02XK1ZTJG5J C02712345GQJ9KJ1M ESIzRFVm Asset-4711-QW 8F3A21C9 QZ-77-KM-14 W88MN2R5PQ7
  6F2C9A4E-1B3D-4E5F-8A7B-0C1D2E3F4A5B D1E2F3A4-B5C6-4D7E-8F90-A1B2C3D4E5F6)

"$each" --redact config.plist >redacted.plist 2>err
status=$?
[ $status = 0 ] && [ ! -s err ] || fail "--redact: status $status, standard error: $(cat err)"
for value in "${values[@]}"; do
  grep -qF -- "$value" config.plist || fail "the fixture has no $value"
  ! grep -qF -- "$value" redacted.plist || fail "$value is left after redaction"
done
pass
# Only the values' bytes change: as many lines, the same keys.
[ "$(wc -l <redacted.plist)" = "$(wc -l <config.plist)" ] &&
  [ "$(grep -c '<key>' redacted.plist)" = "$(grep -c '<key>' config.plist)" ] || fail "the redacted file's lines or keys differ"
pass

"$ordalint" config.plist >before 2>&1
"$ordalint" redacted.plist >after 2>&1
cmp -s before after || fail "the redacted file's findings differ: $(diff before after)"
[ -s before ] || fail "the fixture has no finding to keep"
pass

# Redacting again changes nothing more.
"$each" --redact redacted.plist >again
cmp -s redacted.plist again || fail "a second redaction changed: $(diff redacted.plist again)"
pass

"$each" --redact missing.plist >out 2>err
status=$?
[ $status = 1 ] && [ ! -s out ] && grep -q 'missing.plist' err || fail "a missing file: status $status, $(cat err)"
"$each" --redact >out 2>err
status=$?
[ $status = 2 ] && grep -q -- '--redact needs a file' err || fail "--redact without a file: status $status, $(cat err)"
pass

echo "$passes passed, $fails failed"
[ "$fails" = 0 ]
