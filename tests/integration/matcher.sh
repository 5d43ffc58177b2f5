#!/usr/bin/env bash
# The GitHub Actions problem matcher against real lines of ordalint-each:
# file, severity, line and message of each finding, nothing for other lines.
# The regex runs under Python's engine and, where node is installed, under
# JavaScript's too, since the Actions runner's own dialect is neither.
# Usage: matcher.sh ORDALINT_EACH_BINARY
each=$1
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
matcher=$root/.github/ordalint-problem-matcher.json
if ! command -v python3 >/dev/null; then
  echo "skipped: python3 is needed to run the regex"
  echo "0 passed, 0 failed, 1 skipped"
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cd "$here/fixtures" || exit 2
"$each" clean.plist findings.plist broken.plist missing.plist \
  >"$tmp/lines" 2>&1

# Every finding in the end-to-end expectations, as the wrapper would show it.
for out in "$root"/tests/e2e/*.out; do
  [ -f "$out" ] || continue
  name=$(basename "$out" .out).plist
  grep -aE '^(Error|Warning): ' "$out" | sed "s|^|dir: with colon/$name: |" >>"$tmp/e2e.all"
done
# Only lines that are text: the engines see other bytes differently.
python3 -c '
import sys
for line in open(sys.argv[1], "rb"):
    try:
        sys.stdout.write(line.decode("utf-8"))
    except UnicodeDecodeError:
        pass' "$tmp/e2e.all" >"$tmp/e2e" 2>/dev/null

engines=(python)
command -v node >/dev/null && engines+=(node)

# One JSON record per line: [file, severity, line, message] or null.
apply_python() { # LINES_FILE
  python3 - "$matcher" "$1" <<'EOF'
import json, re, sys
pattern = json.load(open(sys.argv[1]))["problemMatcher"][0]["pattern"][0]
regex = re.compile(pattern["regexp"])
for line in open(sys.argv[2], encoding="utf-8").read().split("\n")[:-1]:
    m = regex.search(line)
    print(json.dumps(m and [m.group(pattern[k]) for k in ("file", "severity", "line", "message")],
                     separators=(",", ":"), ensure_ascii=False))
EOF
}
apply_node() { # LINES_FILE
  node - "$matcher" "$1" <<'EOF'
const fs = require("fs");
const pattern = JSON.parse(fs.readFileSync(process.argv[2], "utf8")).problemMatcher[0].pattern[0];
const regex = new RegExp(pattern.regexp);
for (const line of fs.readFileSync(process.argv[3], "utf8").split("\n").slice(0, -1)) {
  const m = regex.exec(line);
  console.log(JSON.stringify(m && ["file", "severity", "line", "message"].map(k => m[pattern[k]] ?? null)));
}
EOF
}

cat >"$tmp/synthetic" <<'EOF'
cfg/config.plist: Warning: Unknown key '/Devices/Properties/PciRoot(0x0)/Pci(0x1f,0x3):12'. Skipped.
cfg/config.plist: Error: Unexpected char ':' at line 3 col 4 while looking for closing char '>'
cfg/config.plist: Error: Language 'fr:1' is unknown at line 26. Ignored.
a: b/config.plist: Error: a message with no place in it
cfg/config.plist: A fatal error happened. System halted.
cfg/config.plist: Error:no space
EOF
cat >"$tmp/want-synthetic" <<'EOF'
["cfg/config.plist","Warning","12","Unknown key '/Devices/Properties/PciRoot(0x0)/Pci(0x1f,0x3):12'. Skipped."]
["cfg/config.plist","Error","3","Unexpected char ':' at line 3 col 4 while looking for closing char '>'"]
["cfg/config.plist","Error","26","Language 'fr:1' is unknown at line 26. Ignored."]
["a: b/config.plist","Error",null,"a message with no place in it"]
null
null
EOF
cat >"$tmp/want-lines" <<'EOF'
null
["findings.plist","Error","7","Expecting an integer between 0 and 255 for tag '/ACPI/ResetValue:7'."]
["findings.plist","Warning","8","Unknown key '/ACPI/Foo:8'. Skipped."]
["findings.plist","Error","13","EmbeddedThemeType must \"Dark\" \"Light\" or \"Daytime\" at line 13."]
["broken.plist","Warning","8","Unknown key '/Boot/GUI:8'. Skipped."]
["broken.plist","Error","9","Expected an opening tag at line 9 col 1"]
null
null
EOF

passes=0
fails=0
for engine in "${engines[@]}"; do
  for set in lines synthetic; do
    "apply_$engine" "$tmp/$set" >"$tmp/got"
    if cmp -s "$tmp/got" "$tmp/want-$set"; then
      passes=$((passes + 1))
    else
      fails=$((fails + 1))
      echo "FAIL $engine on $set (--- expected, +++ actual):"
      diff -u "$tmp/want-$set" "$tmp/got"
    fi
  done
  # Every message of the program names a line: each must give file and line.
  "apply_$engine" "$tmp/e2e" >"$tmp/got"
  paste -d '\t' "$tmp/e2e" "$tmp/got" | python3 -c '
import json, sys
bad = 0
for row in sys.stdin:
    line, got = row.rstrip("\n").split("\t")
    got = json.loads(got)
    head, _, message = line.partition(".plist: ")
    ok = (got is not None and got[0] == head + ".plist" and got[2] is not None
          and got[2].isdigit() and got[3] == message.split(": ", 1)[1])
    if not ok:
        bad += 1
        print("  no file and line for:", line[:200], "->", got)
sys.exit(bad != 0)' && passes=$((passes + 1)) || {
    fails=$((fails + 1))
    echo "FAIL $engine on the end-to-end findings"
  }
done

echo "$passes passed, $fails failed"
[ "$fails" = 0 ]
