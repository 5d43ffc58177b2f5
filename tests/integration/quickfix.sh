#!/usr/bin/env bash
# The gnu format in a real client: Vim's quickfix list, read with Vim's own
# default 'errorformat', has each finding's file, line and column as the
# JSON format of the same run has them, and a refusal as a line of text.
# Usage: quickfix.sh ORDALINT_EACH_BINARY
each=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/testlib.sh"
if ! command -v vim >/dev/null || ! command -v python3 >/dev/null; then
  echo "skipped: vim and python3 are needed"
  echo "0 passed, 0 failed, 1 skipped"
  exit 77
fi

cd "$tmp" || exit 2
cp "$here/fixtures/findings.plist" "$here/fixtures/broken.plist" .
cp "$here/fixtures/findings.plist" 'a b.plist'
# Line feeds, a backslash before an n, a place inside a key, UTF-8 before a
# key on its line, and an error of the markup with its column.
printf '<?xml version="1.0"?>\n<plist>\n<dict>\n<key>K\\n\nError: x</key><true/>\n<key>a:12'"'"'b</key><true/>\n  <key>\xc3\xa9</key><true/> <key>Gr\xc3\xb6\xc3\x9fe</key><true/>\n<key>B</key><x/><\n</dict>\n' >odd.plist
files=(findings.plist broken.plist 'a b.plist' odd.plist missing)
"$each" --format gnu "${files[@]}" >errors 2>/dev/null
"$each" --format json "${files[@]}" >report.json 2>/dev/null

# -u NONE: no vimrc, so 'errorformat' is Vim's compiled-in default.
vim -es -u NONE -i NONE -N -c 'cgetfile errors' \
  -c 'call writefile(map(getqflist(), {_, e -> json_encode({"valid": e.valid, "file": bufname(e.bufnr), "lnum": e.lnum, "col": e.col, "text": e.text})}), "quickfix.json")' \
  -c 'qa!' </dev/null >/dev/null 2>&1
[ -s quickfix.json ] && pass || fail "vim wrote no quickfix list"

python3 - report.json quickfix.json <<'EOF' && pass || fail "quickfix list"
import json, sys
want = []
for file in json.load(open(sys.argv[1], encoding="utf-8")):
    if "refusal" in file:
        want.append([0, "", 0, 0, file["path"] + ": error: " + file["refusal"]])
        continue
    for f in file["findings"]:
        # Of the key and what the finding is about, the one on its line, the key first.
        on_line = [r for r in (f.get("keyRange"), f.get("range")) if r and r["start"]["line"] == f["line"]]
        place = on_line[0] if on_line else f.get("keyRange") or f.get("range")
        line = f["line"] or place["start"]["line"]
        column = f.get("column") or (place["start"]["column"] if place and place["start"]["line"] == line else 1)
        want.append([1, file["path"], line, column, " %s: ... [%s]" % (f["severity"], f["rule"])])
got = []
for entry in open(sys.argv[2], encoding="utf-8", errors="surrogateescape"):
    e = json.loads(entry)
    text = e["text"]
    if e["valid"]:
        # The message between its severity and its rule is the escaped text.
        head, _, rest = text.partition(": ")
        text = head + ": ... [" + rest.rsplit(" [", 1)[1] if " [" in rest else text
    got.append([e["valid"], e["file"], e["lnum"], e["col"], text])
if got != want:
    for g, w in zip(got + [None] * len(want), want + [None] * len(got)):
        if g != w:
            print("  got  ", g, "\n  want ", w)
    sys.exit(1)
assert len(want) >= 10, len(want)
EOF

echo "$passes passed, $fails failed"
[ "$fails" = 0 ]
