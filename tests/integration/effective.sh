#!/usr/bin/env bash
# ordalint-each --effective and --compare on the fixtures and examples: the
# configuration as read checks again with no finding but the warnings of the
# ATI rule (which keeps its values) and reads back to the same
# configuration; a file compared with itself after its keys are shuffled and
# recased is the same; one inserted patch is one added entry; --notes
# changes no exit status; the modes' usage errors.
# Usage: effective.sh ORDALINT_EACH_BINARY
each=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/testlib.sh"
cd "$tmp" || exit 2

"$each" --schema >schema.json || exit 2
for f in "$root"/tests/e2e/*.plist "$root"/examples/*.plist; do
  name=$(basename "$f")
  # Only a file read to its end has a whole configuration.
  "$each" --effective "$f" >first.plist 2>/dev/null || continue
  findings=$("$each" --no-config first.plist | grep -v "ATIConnectors" | grep -v ': Your plist looks so wonderful')
  [ -z "$findings" ] && pass || fail "$name: its configuration checks with: $findings"
  "$each" --effective first.plist >second.plist 2>&1
  cmp -s first.plist second.plist && pass || fail "$name: its configuration does not read back to itself"
  # The same values; the file's unknown keys are in the file only.
  "$each" --compare --format json "$f" first.plist >out 2>&1
  python3 -c 'import json; d = json.load(open("out")); assert d["changes"] == [] and d["unknownOnlyInNew"] == []' &&
    pass || fail "$name: differs from its configuration: $(head -c 300 out)"
  for seed in 1 2; do
    python3 "$here/shuffle_keys.py" schema.json "$f" shuffled.plist "$seed"
    made=$?
    # 3: a key written twice (its order matters), or no XML for the tool.
    [ $made = 3 ] && continue
    [ $made = 0 ] || { fail "$name: shuffle_keys.py failed"; continue; }
    "$each" --compare "$f" shuffled.plist >out 2>&1
    status=$?
    [ $status = 0 ] && [ "$(tail -n 1 out)" = "$f and shuffled.plist are the same configuration" ] && pass ||
      fail "$name shuffled ($seed): status $status: $(head -3 out)"
  done
done

# One patch inserted before the others: one entry added, nothing changed.
python3 - "$root/examples/config.plist" inserted.plist <<'PY'
import sys
text = open(sys.argv[1]).read()
at = text.index("<key>KextsToPatch</key>")
at = text.index("<array>", at) + len("<array>")
patch = "<dict><key>Name</key><string>New</string><key>Find</key><data>AQI=</data><key>Replace</key><data>AwQ=</data></dict>"
open(sys.argv[2], "w").write(text[:at] + patch + text[at:])
PY
"$each" --compare "$root/examples/config.plist" inserted.plist >out 2>&1
status=$?
[ $status = 1 ] && [ "$(grep -c '^added /KernelAndKextPatches/KextsToPatch\[0\]: <dict of 3 keys> (inserted.plist:' out)" = 1 ] &&
  [ "$(grep -c -v '^added \|differ: 1 difference$' out)" = 0 ] && pass || fail "one patch inserted: status $status: $(cat out)"
# A DSDT fix under its other name is the same setting, as the check reads it.
sed 's|<key>AddDTGP</key>|<key>AddDTGP_0001</key>|' "$root/examples/config.plist" >renamed.plist
"$each" --compare "$root/examples/config.plist" renamed.plist >out 2>&1
status=$?
[ $status = 0 ] && pass || fail "a DSDT fix renamed to its other name: status $status: $(cat out)"
"$each" --effective renamed.plist | grep -q '<key>AddDTGP_0001</key>' && pass ||
  fail "--effective names a DSDT fix by its schema name"
"$each" --compare --format json "$root/examples/config.plist" inserted.plist >out.json
python3 -c '
import json, sys
d = json.load(open("out.json"))
c = d["changes"]
assert not d["same"] and len(c) == 1 and c[0]["change"] == "added", c
assert c[0]["newPath"] == "/KernelAndKextPatches/KextsToPatch[0]" and c[0]["new"]["type"] == "dict", c
assert c[0]["new"]["value"]["Find"] == {"type": "data", "line": c[0]["new"]["value"]["Find"]["line"], "value": "AQI="}
' && pass || fail "one patch inserted, as JSON"

# The configuration as JSON: every value with its type and line, what was left out.
"$each" --effective --format json "$root/examples/config-with-findings.plist" >eff.json
python3 -c '
import json
d = json.load(open("eff.json"))
assert d["readToEnd"] and "GUI" not in d["configuration"], d["configuration"].keys()
def walk(node):
    assert node["type"] in ("boolean", "integer", "string", "data", "dict", "array") and node["line"] > 0, node
    if node["type"] == "dict": [walk(v) for v in node["value"].values()]
    if node["type"] == "array": [walk(v) for v in node["value"]]
[walk(v) for v in d["configuration"].values()]
reasons = {x["reason"] for x in d["leftOut"]}
assert reasons == {"dropped", "unknown-key", "comment"}, reasons
assert any(x["reason"] == "dropped" and x["path"] == "/GUI" for x in d["leftOut"])
' && pass || fail "--effective --format json"

# Notes are no findings: no status changes with them, --strict included.
for f in "$root"/examples/*.plist "$root"/tests/e2e/boot_keys.plist "$root"/tests/e2e/reader_missing_close.plist; do
  for strict in "" --strict --strict-warnings; do
    "$each" --no-config $strict "$f" >/dev/null 2>&1
    a=$?
    "$each" --no-config $strict --notes "$f" >/dev/null 2>&1
    b=$?
    [ $a = $b ] && pass || fail "$(basename "$f") $strict: status $a, with --notes $b"
  done
done

# The README's example is what the program prints, from the source root.
readme=$(sed -n '/^\$ ordalint-each --notes tests\/integration\/fixtures\/dropped.plist$/,/^```$/p' "$root/README.md" | sed '1d;$d')
printed=$(cd "$root" && "$each" --no-config --notes tests/integration/fixtures/dropped.plist)
[ -n "$readme" ] && [ "$readme" = "$printed" ] && pass || fail "README's --notes example: $printed"

# Usage errors: status 2 and a line that says why.
usage() { # expected-line argument...
  local want=$1
  shift
  "$each" "$@" >out 2>err
  [ $? = 2 ] && [ "$(cat err)" = "$want" ] && pass || fail "$*: $(cat err)"
}
usage "ordalint-each: --effective writes plist or json, not 'sarif'" --effective --format sarif a.plist
usage "ordalint-each: --compare writes text or json, not 'plist'" --compare --format plist a.plist b.plist
usage "ordalint-each: --effective takes one path (see ordalint-each --help)" --effective a.plist b.plist
usage "ordalint-each: --compare takes two paths, OLD and NEW (see ordalint-each --help)" --compare a.plist
usage "ordalint-each: --effective and --compare cannot go together" --effective --compare a.plist
usage "ordalint-each: --fix and --diff do not go with --effective or --compare" --compare --fix a.plist b.plist
usage "ordalint-each: unknown format 'plist': text, json, sarif, github or gnu" --format plist a.plist
# A file that cannot be read: 2 for --compare, 1 for --effective.
"$each" --compare missing.plist "$root/examples/config.plist" >out 2>err
[ $? = 2 ] && [ "$(cat err)" = "missing.plist: Cannot stat file 'missing.plist'" ] && pass || fail "--compare of a missing file: $(cat err)"
"$each" --effective missing.plist >out 2>err
[ $? = 1 ] && pass || fail "--effective of a missing file"

echo "$passes passed, $fails failed"
[ "$fails" -eq 0 ]
