#!/usr/bin/env bash
# ordalint-each over several files: exit statuses with and without --strict,
# the "PATH: " prefix on both streams, usage errors, how it finds ordalint,
# and the pre-commit hook that exposes it.
# Usage: wrapper.sh ORDALINT_BINARY ORDALINT_EACH_BINARY
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
wrapper=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
. "$here/testlib.sh"

# Prefixes each line of a file the slow, obvious way, to compare with the wrapper.
prefixed() { # PATH FILE
  local line
  while IFS= read -r line || [ -n "$line" ]; do printf '%s: %s\n' "$1" "$line"; done <"$2"
}

cd "$here/fixtures" || exit 2
cp clean.plist "$tmp/a b&c\\d.plist"
odd="$tmp/a b&c\\d.plist"

# Each file's lines must be ordalint's own, in order, behind its path, on the
# stream ordalint used; every file is checked even after a failing one.
expected_out=$tmp/expected.out
expected_err=$tmp/expected.err
: >"$expected_out"
: >"$expected_err"
all=(clean.plist findings.plist warnings.plist broken.plist missing.plist "$odd" ./-)
for path in "${all[@]}"; do
  "$bin" "$path" >"$tmp/one.out" 2>"$tmp/one.err"
  prefixed "$path" "$tmp/one.out" >>"$expected_out"
  prefixed "$path" "$tmp/one.err" >>"$expected_err"
done
ORDALINT=$bin "$wrapper" "${all[@]}" >"$tmp/out" 2>"$tmp/err"
rc=$?
if [ "$rc" = 1 ] && cmp -s "$tmp/out" "$expected_out" && cmp -s "$tmp/err" "$expected_err"; then
  pass
else
  fail "all files: status $rc (want 1)"
  diff -u "$expected_out" "$tmp/out"
  diff -u "$expected_err" "$tmp/err"
fi

# The prefix is exactly "PATH: "; an empty line of ordalint's becomes "PATH: ".
grep -qx "findings.plist: Warning: Unknown key '/ACPI/Foo:8'. Skipped." "$tmp/out" &&
  grep -qx 'broken.plist: ' "$tmp/out" &&
  grep -qx "missing.plist: Cannot stat file 'missing.plist'" "$tmp/err" &&
  ! grep -q 'missing.plist' "$tmp/out" && pass || fail "prefix format"

# name WANT_RC ARGS...: exit status of the wrapper alone.
status_cases=(
  "clean 0 clean.plist"
  "clean-strict-warnings 0 --strict-warnings clean.plist"
  "findings 0 findings.plist"
  "findings-strict 1 --strict findings.plist"
  "warnings-strict 0 --strict warnings.plist"
  "warnings-strict-warnings 1 --strict-warnings warnings.plist"
  "strict-warnings-then-strict 2 --strict-warnings --strict warnings.plist"
  "strict-then-strict-warnings 2 --strict --strict-warnings warnings.plist"
  "strict-twice 0 --strict --strict warnings.plist"
  "broken 1 broken.plist"
  "missing 1 missing.plist"
  "clean-and-missing 1 clean.plist missing.plist"
  "missing-and-clean 1 missing.plist clean.plist"
  "clean-twice-strict 0 --strict clean.plist clean.plist"
  "clean-and-findings-strict 1 --strict clean.plist findings.plist"
  "option-after-dashes-is-a-path 1 -- --strict"
  "no-path 2"
  "only-options 2 --strict"
  "unknown-option 2 --bogus clean.plist"
  "help 0 --help"
)
for entry in "${status_cases[@]}"; do
  read -r -a words <<<"$entry"
  name=${words[0]} want=${words[1]}
  ORDALINT=$bin "$wrapper" "${words[@]:2}" >/dev/null 2>&1 </dev/null
  rc=$?
  [ "$rc" = "$want" ] && pass || fail "$name: status $rc (want $want)"
done

# Usage text: on standard output for --help, and it warns about ordalint's status.
ORDALINT=$bin "$wrapper" --help >"$tmp/help" 2>&1
tr '\n' ' ' <"$tmp/help" | tr -s ' ' | grep -q "ordalint's own exit status is 0 whenever the file could be read as a configuration" &&
  pass || fail "usage text does not explain ordalint's exit status"
ORDALINT=$bin "$wrapper" >"$tmp/out" 2>"$tmp/err"
[ ! -s "$tmp/out" ] && grep -q 'no path given' "$tmp/err" && pass || fail "no path: message on standard error"

# It needs no ordalint program: beside it, on PATH or none at all.
mkdir "$tmp/tools" "$tmp/inst"
for tool in awk mktemp dirname rm; do ln -s "$(command -v "$tool")" "$tmp/tools/$tool"; done
cp "$wrapper" "$tmp/inst/ordalint-each"
ln -s "$bin" "$tmp/inst/ordalint"
out=$(env -u ORDALINT PATH="$tmp/tools" "$tmp/inst/ordalint-each" clean.plist 2>&1)
[ "$out" = "clean.plist: Your plist looks so wonderful. Well done!" ] && pass || fail "beside the wrapper: $out"
mkdir "$tmp/onpath"
ln -s "$bin" "$tmp/onpath/ordalint"
out=$(env -u ORDALINT PATH="$tmp/tools:$tmp/onpath" "$wrapper" clean.plist 2>&1)
[ "$out" = "clean.plist: Your plist looks so wonderful. Well done!" ] && pass || fail "on PATH: $out"
env -u ORDALINT PATH="$tmp/tools" "$wrapper" clean.plist >"$tmp/out" 2>"$tmp/err"
rc=$?
[ "$rc" = 0 ] && [ ! -s "$tmp/err" ] && pass || fail "no ordalint: status $rc (want 0)"

# The pre-commit hook runs the installed ordalint-each on config.plist files.
hooks=$root/.pre-commit-hooks.yaml
entry=$(sed -n 's/^ *entry: *//p' "$hooks")
files=$(sed -n "s/^ *files: *'\(.*\)'$/\1/p" "$hooks")
language=$(sed -n 's/^ *language: *//p' "$hooks")
[ "$entry" = ordalint-each ] && [ "$language" = system ] && pass || fail "hook entry '$entry' ($language)"
if command -v python3 >/dev/null; then
  python3 - "$files" <<'EOF' && pass || fail "hook files pattern '$files'"
import re, sys
pattern = re.compile(sys.argv[1])
wanted = ["config.plist", "EFI/BOOT/config.plist", "EFI/LOADER/Config.plist"]
unwanted = ["myconfig.plist", "config.plist.bak", "config.plist/readme", "other.plist"]
sys.exit(not (all(pattern.search(n) for n in wanted) and not any(pattern.search(n) for n in unwanted)))
EOF
fi

echo "$passes passed, $fails failed"
[ "$fails" = 0 ]
