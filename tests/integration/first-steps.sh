#!/usr/bin/env bash
# What a new user tries first with ordalint-each: -V, --help, --explain and
# --list-rules; the summary of the findings (on a terminal, with --summary,
# never with --quiet or through a pipe) and --statistics; --fix - and
# --diff - in a pipe; and the options that cannot go together.
# Usage: first-steps.sh ORDALINT_EACH_BINARY
each=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/testlib.sh"
cd "$tmp" || exit 2
fixtures=$root/tests/integration/fixtures
cp "$fixtures/findings.plist" "$fixtures/clean.plist" "$fixtures/broken.plist" .
# A switch written as a number stops the read; past it, a misspelt key and a
# misspelt word: --fix mends the three in two rounds.
printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n\t<key>Boot</key>\n\t<dict>\n\t\t<key>Fast</key>\n\t\t<integer>1</integer>\n\t\t<key>Timeoutt</key>\n\t\t<integer>5</integer>\n\t</dict>\n\t<key>GUI</key>\n\t<dict>\n\t\t<key>EmbeddedThemeType</key>\n\t\t<string>Drak</string>\n\t</dict>\n</dict>\n</plist>\n' >slips.plist
sed -e 's|<integer>1</integer>|<true/>|' -e 's|Timeoutt|Timeout|' -e 's|Drak|Dark|' slips.plist >slips-fixed.plist

[ "$("$each" -V)" = "$("$each" --version)" ] && pass || fail "-V is not --version"
"$each" --help >help
[ "$(awk 'length > 79' help)" = "" ] && pass || fail "--help has lines over 79 columns: $(awk 'length > 79' help)"
for option in --format --hints --fix --diff --statistics --strict --strict-warnings --ignore --ignore-key --no-config \
  --include --files-from --stdin-filename --explain --list-rules --schema -j --version --help --quiet --summary; do
  [ "$(grep -v ordalint-each help | cut -c1-30 | grep -c -- "[ ,]$option\( [A-Z]*\)\? *$")" = 1 ] && pass || fail "--help has no line of its own for $option"
done

# --list-rules: every rule of the SARIF log but "other" (the notes' too), a
# line each, in its order, with its severity and whether --fix mends it;
# --explain of each.
"$each" --format sarif --notes clean.plist | python3 -c '
import json, sys
for r in json.load(sys.stdin)["runs"][0]["tool"]["driver"]["rules"]:
    if r["id"] != "other":
        print(r["id"], r["defaultConfiguration"]["level"], r["shortDescription"]["text"])' >sarif-rules
"$each" --list-rules | sed -E 's/^([a-z0-9-]+) +(error|warning|note) +fix: (never|sometimes|always) +/\1 \2 /' >listed
cmp -s sarif-rules listed && pass || { fail "--list-rules differs from the SARIF rules"; diff sarif-rules listed | head -5; }
while read -r rule level name; do
  "$each" --explain "$rule" >explained
  rc=$?
  [ "$rc" = 0 ] && [ "$(head -1 explained)" = "$rule: $name ($level)" ] && pass || fail "--explain $rule: status $rc: $(head -1 explained)"
  # Wrapped for a terminal, but the examples, which keep their lines.
  [ "$(grep -v '^    ' explained | awk 'length > 79')" = "" ] && pass || fail "--explain $rule has long lines"
done <sarif-rules
"$each" --explain unknown-key >explained
grep -qx '      <key>Timeot</key>' explained && grep -q '^Fixable with --fix: Only a name' explained && pass ||
  fail "--explain unknown-key lacks its example or its fix"

# The summary: on standard error when it is a terminal, or with --summary.
summary_cases=(
  "slips.plist|ordalint-each: 1 file (1 stopped at broken markup): 1 error, 0 warnings (3 fixable with --fix)"
  "findings.plist clean.plist missing|ordalint-each: 3 files (1 not read): 2 errors, 1 warning"
  "--fix slips-copy.plist|ordalint-each: 1 file: 0 errors, 0 warnings (3 fixes made)"
  "--diff slips.plist|ordalint-each: 1 file (1 stopped at broken markup): 1 error, 0 warnings (3 fixes in the diff)"
  "--ignore unknown-key --ignore integer-range findings.plist|ordalint-each: 1 file: 1 error, 0 warnings"
)
for c in "${summary_cases[@]}"; do
  IFS='|' read -r args want <<<"$c"
  read -r -a words <<<"$args"
  cp slips.plist slips-copy.plist
  "$each" --summary "${words[@]}" >/dev/null 2>err
  [ "$(tail -1 err)" = "$want" ] && pass || fail "summary of $args: $(tail -1 err)"
done
# Through a pipe, or into a file, standard error is ordalint's own lines.
"$each" slips.plist findings.plist 2>err | cat >/dev/null
[ ! -s err ] && pass || fail "a summary without a terminal: $(cat err)"
if command -v script >/dev/null; then
  # script gives the program a terminal, whose output it logs after a line of its own.
  script -q -e -c "'$each' findings.plist >/dev/null" log >/dev/null
  [ "$(tr -d '\r' <log | grep '^ordalint-each: ')" = "ordalint-each: 1 file: 2 errors, 1 warning" ] && pass ||
    fail "no summary on a terminal: $(cat log)"
  script -q -e -c "'$each' -q findings.plist >/dev/null" log >/dev/null
  ! grep -q '^ordalint-each: ' log && pass || fail "a summary on a terminal with --quiet"
  # --quiet drops the line of the fixes made too.
  cp slips.plist slips-copy.plist
  script -q -e -c "'$each' --quiet --fix slips-copy.plist >/dev/null" log >/dev/null
  ! grep -q '^ordalint-each: ' log && cmp -s slips-copy.plist slips-fixed.plist && pass || fail "--quiet --fix: $(cat log)"
else
  echo "note: script is not installed; the summary on a terminal is not tried"
fi

# --statistics: the count of each rule's findings, the most found first, then
# in the rules' order.
"$each" --statistics findings.plist slips.plist findings.plist >stats
want=$(printf '%8s  %-30s%s\n' 2 integer-range "Number out of range" 2 embedded-theme-type "Unknown built-in theme type" \
  2 unknown-key "Unknown key" 1 expecting-boolean "Not a boolean element")
[ "$(cat stats)" = "$want" ] && pass || { fail "--statistics"; diff <(echo "$want") stats; }

# --fix -: the fixed text on standard output, the report of it on standard
# error; the text goes on whatever could be fixed.
"$each" --fix - <slips.plist >out 2>err
rc=$?
[ "$rc" = 0 ] && cmp -s out slips-fixed.plist &&
  [ "$(cat err)" = "$(printf '<stdin>: Your plist looks so wonderful. Well done!\nordalint-each: <stdin>: 3 fixes made')" ] &&
  pass || fail "--fix -: status $rc: $(cat err)"
cat slips.plist | "$each" --fix --stdin-filename EFI/config.plist --format gnu - >out 2>err
[ "$?" = 0 ] && cmp -s out slips-fixed.plist && [ "$(cat err)" = "ordalint-each: EFI/config.plist: 3 fixes made" ] && pass ||
  fail "--fix - in a pipe, named: $(cat err)"
"$each" --fix --format json - <findings.plist >out 2>err
[ "$?" = 0 ] && cmp -s out findings.plist && python3 -c 'import json, sys; assert len(json.load(open(sys.argv[1]))[0]["findings"]) == 3' err &&
  pass || fail "--fix - --format json: $(head -c 300 err)"
"$each" --fix --statistics - <findings.plist >out 2>err
[ "$?" = 0 ] && cmp -s out findings.plist && grep -q 'unknown-key' err && pass ||
  fail "--fix - --statistics: the counts belong on standard error, not in the fixed text"
"$each" --fix - <broken.plist >out 2>err
[ "$?" = 1 ] && cmp -s out broken.plist && grep -q '^<stdin>: Error: ' err && pass || fail "--fix - of broken markup"
printf '<dict>\n<key>Timeot</key>\0<true/>\n</dict>\n' >nul.plist
"$each" --fix - <nul.plist >out 2>/dev/null
cmp -s out nul.plist && pass || fail "--fix - loses the bytes after a NUL"
# --diff -: the diff of the file by its name.
cp slips.plist EFI-config.plist
"$each" --diff EFI-config.plist >want.diff
"$each" --diff --stdin-filename EFI-config.plist - <slips.plist >out 2>err
[ "$?" = 1 ] && cmp -s out want.diff && [ ! -s err ] && pass || fail "--diff -"
"$each" --diff - <clean.plist >out 2>err
[ "$?" = 0 ] && [ ! -s out ] && pass || fail "--diff - of a clean file"

# The README's quick start: it shows --help, a folder, --explain and --fix -,
# and each of its commands runs (a folder EFI holding EFI/BOOT/config.plist).
mkdir -p quick/EFI/BOOT
cp slips.plist quick/EFI/BOOT/config.plist
cp slips.plist quick/config.plist
sed -n '/^## Quick start/,/^## /p' "$root/README.md" | sed -n 's/^\(ordalint-each .*[^ ]\) *# .*/\1/p' >quick.txt
for shown in '^ordalint-each --help$' '^ordalint-each EFI$' '^ordalint-each --explain [a-z-]*$' '^ordalint-each --fix - <'; do
  grep -q -- "$shown" quick.txt && pass || fail "the README's quick start does not show $shown"
done
while read -r command; do
  (cd quick && PATH=$(dirname "$each"):$PATH bash -c "$command" >/dev/null 2>&1)
  rc=$?
  [ "$rc" = 0 ] || [ "$rc" = 1 ] && pass || fail "the quick start's '$command': status $rc"
done <quick.txt
[ -s quick/fixed.plist ] && pass || fail "the quick start's --fix - wrote no fixed.plist"

# Options that cannot go together.
usage_cases=(
  "--strict --strict-warnings clean.plist|ordalint-each: --strict and --strict-warnings cannot go together (--strict-warnings fails on errors too)"
  "--strict-warnings --strict clean.plist|ordalint-each: --strict and --strict-warnings cannot go together (--strict-warnings fails on errors too)"
  "--summary -q clean.plist|ordalint-each: --summary and --quiet cannot go together"
  "--statistics --format json clean.plist|ordalint-each: --statistics goes with the text format, not --format json"
  "--statistics --diff clean.plist|ordalint-each: --statistics and --diff cannot go together"
  "--fix - clean.plist|ordalint-each: --fix - writes the fixed text to standard output: '-' must be the only path"
  "--explain|ordalint-each: --explain needs a rule id (ordalint-each --list-rules lists them)"
  "--explain unknown-keys|ordalint-each: --explain: no rule is called 'unknown-keys' (ordalint-each --list-rules lists them)"
  "--explain other|ordalint-each: --explain: 'other' stands for texts made outside the checks: no rule to explain"
)
for c in "${usage_cases[@]}"; do
  IFS='|' read -r args want <<<"$c"
  read -r -a words <<<"$args"
  "$each" "${words[@]}" >out 2>err </dev/null
  rc=$?
  [ "$rc" = 2 ] && [ ! -s out ] && [ "$(cat err)" = "$want" ] && pass || fail "usage '$args': status $rc: $(cat err)"
done

echo "$passes passed, $fails failed"
[ "$fails" = 0 ]
