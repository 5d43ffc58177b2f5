#!/usr/bin/env bash
# ordalint-each's own behaviour beyond the wrapper's: every format over paths
# that are not plain (spaces, '%', line feeds, bytes that are not UTF-8, a
# FIFO, a missing file, "./-"), standard input, --strict by
# severity, the same report whatever -j, the version, usage errors, a full
# disk, and the statuses on SIGINT and SIGTERM.
# Usage: each.sh ORDALINT_BINARY ORDALINT_EACH_BINARY PROJECT_VERSION
bin=$(realpath "$1")
each=$(realpath "$2")
version=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/testlib.sh"

cd "$tmp" || exit 2
cp "$root/tests/integration/fixtures/findings.plist" 'a b.plist'
cp "$root/tests/integration/fixtures/broken.plist" '100%.plist'
cp "$root/tests/integration/fixtures/findings.plist" "$(printf 'new\nline.plist')"
cp "$root/tests/integration/fixtures/clean.plist" "$(printf '\xff\xfe.plist')"
printf '<dict>\n<key>K\xff\n"\\</key><true/>\n<key>a,b:c%%\r</key><true/>\n</dict>\n' >odd-keys.plist
mkdir dir
mkfifo fifo
# (A folder is searched, not checked as a file: see folders.sh.)
paths=('a b.plist' '100%.plist' "$(printf 'new\nline.plist')" "$(printf '\xff\xfe.plist')" odd-keys.plist
  fifo missing ./- "$root/examples/config-with-findings.plist")
# Root reads any file: only others see an unreadable one refused.
if [ "$(id -u)" != 0 ]; then
  cp "$root/tests/integration/fixtures/clean.plist" unreadable.plist
  chmod 000 unreadable.plist
  paths+=(unreadable.plist)
fi

# Text: each file's lines are ordalint's own behind "PATH: ", on its stream.
: >want.out
: >want.err
for p in "${paths[@]}"; do
  "$bin" "$p" >one.out 2>one.err </dev/null
  P=$p LC_ALL=C awk '{ print ENVIRON["P"] ": " $0 }' one.out >>want.out
  P=$p LC_ALL=C awk '{ print ENVIRON["P"] ": " $0 }' one.err >>want.err
done
"$each" "${paths[@]}" >got.out 2>got.err
rc=$?
[ "$rc" = 1 ] && cmp -s want.out got.out && cmp -s want.err got.err && pass ||
  { fail "text over odd paths: status $rc"; diff want.out got.out | head; diff want.err got.err | head; }

for format in json sarif github gnu; do
  "$each" --format "$format" "${paths[@]}" >"got.$format" 2>"err.$format"
  rc=$?
  [ "$rc" = 1 ] && [ ! -s "err.$format" ] && pass || fail "$format: status $rc, or text on standard error"
done

if command -v python3 >/dev/null; then
  # JSON: paths and texts come back byte for byte (a \udcXX escape is the byte
  # XX, as Python's surrogateescape reads it); refusals and findings are the
  # lines of the text format.
  python3 - got.json got.out got.err "${paths[@]}" <<'EOF' && pass || fail "json document"
import json, os, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
out, err = open(sys.argv[2], "rb").read(), open(sys.argv[3], "rb").read()
paths = [os.fsencode(p) for p in sys.argv[4:]]
b = lambda s: s.encode("utf-8", "surrogateescape")
assert [b(f["path"]) for f in doc] == paths, "paths"
want_out, want_err = b"", b""
for f, p in zip(doc, paths):
    assert f["status"] == (0 if f["readToEnd"] else 1)
    assert (f["outcome"] == "checked") == f["readToEnd"]
    if "refusal" in f:
        want_err += p + b": " + b(f["refusal"]) + b"\n"
        assert f["findings"] == []
        continue
    lines = b"".join((b"Error: " if x["severity"] == "error" else b"Warning: ") + b(x["text"]) + b"\n" for x in f["findings"])
    if not lines and f["readToEnd"]:
        lines = b"Your plist looks so wonderful. Well done!\n"
    want_out += b"".join(p + b": " + l + b"\n" for l in lines.split(b"\n")[:-1])
    for x in f["findings"]:
        assert x["line"] > 0 and x["kind"] in ("markup", "schema") and x["rule"]
assert want_out == out, "findings differ from the text format"
assert want_err == err, "refusals differ from the text format"
outcomes = {b(f["path"]): f["outcome"] for f in doc}
assert outcomes[b"missing"] == "cannot-stat" and outcomes[b"fifo"] == "stopped"
assert outcomes.get(b"unreadable.plist", "cannot-open") == "cannot-open"
odd = [x for f in doc if f["path"] == "odd-keys.plist" for x in f["findings"]]
assert [b(x["path"]) for x in odd] == [b'/K\xff\n"\\', b"/a,b:c%"], odd
assert [x["line"] for x in odd] == [2, 4], odd
EOF
  # SARIF: a JSON document whose artifact URIs hold only URI characters.
  python3 - got.sarif <<'EOF' && pass || fail "sarif document"
import json, re, sys
log = json.load(open(sys.argv[1], encoding="utf-8"))
run = log["runs"][0]
uris = [l["physicalLocation"]["artifactLocation"]["uri"] for r in run["results"] for l in r["locations"]]
uris += [l["physicalLocation"]["artifactLocation"]["uri"] for n in run["invocations"][0]["toolExecutionNotifications"] for l in n["locations"]]
bad = [u for u in uris if not re.fullmatch(r"[A-Za-z0-9._~/%:-]+", u)]
assert not bad, bad
assert "new%0Aline.plist" in uris and "%FF%FE.plist" not in uris and "a%20b.plist" in uris, uris
assert len(run["invocations"][0]["toolExecutionNotifications"]) in (2, 3)
EOF
fi

# GitHub: one command a line, one per finding or refusal, nothing unescaped.
findings=$(grep -cE '^[^:]*: (Error|Warning): ' got.out)
awk 'index($0, "::error file=") != 1 && index($0, "::warning file=") != 1 { bad = 1 } END { exit bad }' got.github &&
  grep -qE '^::warning file=new%0Aline.plist,line=8,endLine=8(,col=[0-9]+,endColumn=[0-9]+)?,title=ordalint::Unknown key ' got.github &&
  grep -qE "^::warning file=odd-keys.plist,line=4,endLine=4(,col=[0-9]+,endColumn=[0-9]+)?,title=ordalint::Unknown key '/a,b:c%25:4'. Skipped.$" got.github &&
  grep -q "^::error file=missing,title=ordalint::Cannot stat file 'missing'$" got.github &&
  pass || fail "github commands"
commands=$(wc -l <got.github)
[ "$commands" -ge 3 ] && pass || fail "github: $commands commands for $findings findings"

# gnu: one line per finding or refusal, in the compilers' form, refusals too
# on standard output; a text's line feeds and backslashes escaped.
LC_ALL=C awk '!/^[^\n]*:[0-9]+:[0-9]+: (error|warning): .* \[[a-z0-9-]+\]$/ && !/^[^\n]*: error: Cannot / { bad = 1 } END { exit bad }' got.gnu &&
  [ "$(wc -l <got.gnu)" = "$commands" ] &&
  grep -qF "odd-keys.plist:2:6: warning: Unknown key '/K$(printf '\xff')\\n\"\\\\:2'. Skipped. [unknown-key]" got.gnu &&
  grep -qF 'new\nline.plist:8:' got.gnu && grep -qxF "missing: error: Cannot stat file 'missing'" got.gnu &&
  pass || { fail "gnu lines"; head -5 got.gnu; }

# Standard input: "-" is the file on standard input, a pipe or a redirected
# file, named "<stdin>" or --stdin-filename's NAME; the report is the one of
# the file by that name, in every format, wherever "-" stands among the paths.
fixture=$root/tests/integration/fixtures/findings.plist
cp "$fixture" in.plist
cp "$root/tests/integration/fixtures/clean.plist" clean.plist
for format in text json sarif github gnu; do
  "$each" --format "$format" clean.plist in.plist missing >want 2>&1
  a=$?
  "$each" --format "$format" --stdin-filename in.plist clean.plist - missing <in.plist >got 2>&1
  b=$?
  cat in.plist | "$each" --format="$format" --stdin-filename=in.plist clean.plist - missing >piped 2>&1
  c=$?
  [ "$a" = 1 ] && [ "$b" = 1 ] && [ "$c" = 1 ] && cmp -s want got && cmp -s want piped && pass ||
    { fail "$format: standard input differs from the file: $a $b $c"; diff want got | head -5; }
done
"$each" in.plist 2>&1 | sed 's/^in\.plist: /<stdin>: /' >want
"$each" - <in.plist >got 2>&1
[ "$?" = 0 ] && cmp -s want got && pass || { fail "'-' without a name"; diff want got | head -5; }
# Refused as a file is, in the same words.
"$bin" dir 2>&1 | sed "s/'dir'/'<stdin>'/; s/^/<stdin>: /" >want
"$each" - <dir >got 2>&1
[ "$?" = 1 ] && [ -s want ] && cmp -s want got && pass || { fail "standard input that cannot be read"; cat got; }
# Read to its end from where it stands, as a file is: an empty input is an empty file.
"$each" --format gnu - </dev/null >got 2>&1
[ "$?" = 1 ] && grep -q '^<stdin>:1:1: error: Unexpected end of file at line 1 col 1 \[' got && pass ||
  fail "empty standard input: $(cat got)"

# --strict and --strict-warnings go by the findings' severity in every format,
# never by what a text says: a key whose text holds a line "Error: x" is a
# warning.
printf '<dict>\n<key>Foo\nError: x</key><true/>\n</dict>\n' >error-text.plist
printf '<dict>\n<key>Foo</key><true/>\n</dict>\n' >warning.plist
cp "$root/tests/integration/fixtures/findings.plist" error.plist
strict_cases=("error-text.plist --strict 0" "error-text.plist --strict-warnings 1" "warning.plist --strict 0"
  "warning.plist --strict-warnings 1" "error.plist --strict 1" "clean.plist --strict-warnings 0")
for format in text json sarif github gnu; do
  for c in "${strict_cases[@]}"; do
    read -r file option want <<<"$c"
    "$each" --format "$format" "$option" "$file" >/dev/null 2>&1
    rc=$?
    [ "$rc" = "$want" ] && pass || fail "$format $option $file: status $rc, want $want"
  done
done

# The same report whatever the number of jobs, in argument order.
many=("$root"/tests/e2e/*.plist "$root"/fuzz/corpus/* "${paths[@]}")
for format in text json sarif github gnu; do
  "$each" -j 1 --format "$format" "${many[@]}" >one 2>&1
  a=$?
  "$each" -j 8 --format="$format" "${many[@]}" >eight 2>&1
  b=$?
  "$each" -j3 --format "$format" "${many[@]}" >three 2>&1
  c=$?
  [ "$a" = "$b" ] && [ "$a" = "$c" ] && cmp -s one eight && cmp -s one three && pass || fail "$format: -j 1, 3 and 8 differ"
  # The documents of the fuzz corpus (and the fixtures) parse as JSON.
  if [ "$format" = json ] || [ "$format" = sarif ]; then
    if command -v python3 >/dev/null; then
      python3 -c 'import json, sys; json.load(open(sys.argv[1], encoding="utf-8"))' one && pass ||
        fail "$format of the fuzz corpus is not JSON"
    fi
  fi
done

out=$("$each" --version)
[ "$out" = "ordalint-each (ordalint) $version" ] && pass || fail "version: $out"
"$each" --help | grep -q -- '--format FORMAT' && pass || fail "help names --format"

usage_cases=("-j 0 x.plist" "-j x x.plist" "-j" "--format" "--format xml x.plist" "-j 2000 x.plist" "--format=yaml x.plist"
  "- x.plist -" "--stdin-filename n.plist x.plist" "--stdin-filename" "--stdin-filename= -")
for args in "${usage_cases[@]}"; do
  read -r -a words <<<"$args"
  "$each" "${words[@]}" >out 2>err
  rc=$?
  [ "$rc" = 2 ] && [ ! -s out ] && [ -s err ] && pass || fail "usage '$args': status $rc"
done

# A report that cannot be written is an error, in every format.
for format in text json gnu; do
  "$each" --format "$format" "$root/examples/config-with-findings.plist" >/dev/full 2>err
  rc=$?
  [ "$rc" = 1 ] && grep -q '^ordalint-each: cannot write the report to standard output. Errno No space left on device$' err &&
    pass || fail "$format > /dev/full: status $rc: $(cat err)"
done

# Interrupted while blocked on a full pipe: 130 for SIGINT, 143 for SIGTERM.
mkfifo pipe
exec 3<>pipe
list=()
for i in $(seq 1 300); do list+=("$root/examples/config-with-findings.plist"); done
for signal in INT TERM; do
  "$each" -j 2 "${list[@]}" >pipe 2>/dev/null &
  pid=$!
  sleep 0.5
  kill -s "$signal" "$pid"
  wait "$pid"
  rc=$?
  want=130
  [ "$signal" = TERM ] && want=143
  [ "$rc" = "$want" ] && pass || fail "SIG$signal: status $rc (want $want)"
done
exec 3>&-

echo "$passes passed, $fails failed"
[ "$fails" = 0 ]
