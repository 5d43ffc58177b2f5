#!/usr/bin/env bash
# The manual pages: they render without a warning (mandoc -T lint where
# mandoc is installed, groff -man -ww always where groff is), carry the
# project's version, have the sections a reader looks for, and their example
# output is what ordalint really prints for the same files.
# The rules' list of ordalint-each.1 is the one the program's table makes.
# Usage: manpage.sh PROJECT_VERSION [ORDALINT_BINARY [ORDALINT_EACH_BINARY]]
version=$1
bin=${2:-}
each=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
pages=("$root/man/ordalint.1" "$root/man/ordalint-each.1" "$root/man/ordalint-lsp.1")
passes=0
fails=0
pass() { passes=$((passes + 1)); }
fail() { fails=$((fails + 1)); echo "FAIL $*"; }

linters=0
if command -v mandoc >/dev/null; then
  linters=$((linters + 1))
  for page in "${pages[@]}"; do
    out=$(mandoc -T lint -W warning "$page" 2>&1) && [ -z "$out" ] && pass || fail "mandoc lint $(basename "$page"): $out"
  done
else
  echo "note: mandoc is not installed; linting with groff only"
fi
if command -v groff >/dev/null; then
  linters=$((linters + 1))
  for page in "${pages[@]}"; do
    out=$(groff -man -ww -z "$page" 2>&1) && [ -z "$out" ] && pass || fail "groff $(basename "$page"): $out"
  done
fi
if [ "$linters" = 0 ]; then
  echo "skipped: neither mandoc nor groff is installed"
  echo "0 passed, 0 failed, 1 skipped"
  exit 77
fi

for page in "${pages[@]}"; do
  grep -q "^\.TH [A-Z-]* 1 [0-9-]* \"ordalint $version\" " "$page" && pass ||
    fail "$(basename "$page"): .TH does not name version $version"
done

main=${pages[0]}
for section in NAME SYNOPSIS DESCRIPTION "WHAT IS CHECKED" OUTPUT "EXIT STATUS" FILES EXAMPLES BUGS "SEE ALSO"; do
  grep -qx "\.SH $section" "$main" && pass || fail "ordalint.1 has no section $section"
done
for status in 0 1 255; do
  sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$main" | grep -qx "\.B $status" && pass ||
    fail "ordalint.1 does not describe exit status $status"
done
# ordalint --help finds no file: the page's first lines lead to the
# program with options, as does its SEE ALSO.
first=$(sed -n '/^\.SH DESCRIPTION/,/^\.PP/p' "$main")
grep -qx '\.BR ordalint\\-each (1),\?' <<<"$first" && grep -q '\\-\\-help' <<<"$first" && pass ||
  fail "ordalint.1's DESCRIPTION does not begin by naming ordalint-each(1) and --help"
also=$(sed -n '/^\.SH SEE ALSO/,/^\.SH /p' "$main")
for page in ordalint-each ordalint-lsp; do
  grep -qxF ".BR ${page//-/\\-} (1)" <<<"$also" && pass || fail "ordalint.1's SEE ALSO does not name $page(1)"
done
bugs=$(sed -n '/^\.SH BUGS/,/^\.SH /p' "$main")
grep -q '32 levels' <<<"$bugs" && grep -q '2 GiB' <<<"$bugs" && pass || fail "ordalint.1 BUGS does not give both limits"

lsp=$root/man/ordalint-lsp.1
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES "SEE ALSO"; do
  grep -qx "\.SH $section" "$lsp" && pass || fail "ordalint-lsp.1 has no section $section"
done
for status in 0 1 2; do
  sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$lsp" | grep -qx "\.B $status" && pass ||
    fail "ordalint-lsp.1 does not describe exit status $status"
done

# The examples show ordalint's real output for the test fixtures.
if [ -n "$bin" ]; then
  for fixture in findings broken; do
    while IFS= read -r line; do
      [ -n "$line" ] || continue
      roff=$(sed "s/'/\\\\(aq/g" <<<"$line")
      grep -qxF -- "$roff" "$main" && pass || fail "ordalint.1 example lacks: $line"
    done < <("$bin" "$here/fixtures/$fixture.plist")
  done
fi

if [ -n "$each" ]; then
  out=$(python3 "$root/tests/tools/man-rules.py" --check "$each" "$root/man/ordalint-each.1" 2>&1) && pass || fail "$out"
  rules=$(sed -n '/^\.SH RULES/,/^\.SH /p' "$root/man/ordalint-each.1" | grep -c '^\.TP')
  [ "$rules" = "$("$each" --list-rules | wc -l)" ] && [ "$rules" -gt 50 ] && pass || fail "ordalint-each.1 lists $rules rules"
fi

echo "$passes passed, $fails failed"
[ "$fails" = 0 ]
