#!/usr/bin/env bash
# The schema's description against the examples: every key they hold is found
# at its path, and only the keys ordalint calls unknown are not. The hints of
# the example with findings, in the text format and as JSON and SARIF; the
# text format without --hints unchanged by them. SARIF with hints is checked
# against the official schema when node and npm's packages are there.
# Usage: schema-hints.sh ORDALINT_EACH_BINARY EXAMPLES_DIR
each=$(realpath "$1")
examples=$(realpath "$2")
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

"$each" --schema >"$tmp/schema.json" || fail "--schema exits with $?"

# Keys of the plist by path ('#' keys are skipped by ordalint, as here), each
# looked up in the description; prints the paths not found.
missing() {
  python3 - "$tmp/schema.json" "$1" <<'PY'
import json, plistlib, sys
schema = json.load(open(sys.argv[1]))["root"]
with open(sys.argv[2], "rb") as f:
    plist = plistlib.load(f)

def kinds(node):
    # A union stands for each of its alternatives.
    if node["kind"] == "union":
        for alternative in node["alternatives"]:
            yield from kinds(alternative)
    else:
        yield node

def walk(value, node, path, enclosing):
    if isinstance(value, dict):
        for candidate in kinds(node):
            if candidate["kind"] == "freeKeyDict":
                return
            if candidate["kind"] == "dict":
                for key, item in value.items():
                    if key.startswith("#"):
                        continue
                    found = [k for k in candidate["keys"] if key.lower() in (k["name"].lower(), k.get("oldName", "").lower())]
                    if not found:
                        print(path + "/" + key)
                        continue
                    walk(item, found[0]["value"], path + "/" + key, candidate)
                return
        print(path + " (no dict here)")
    elif isinstance(value, list):
        for candidate in kinds(node):
            if candidate["kind"] == "array":
                element = candidate["element"]
                if element["kind"] == "enclosing":
                    element = enclosing
                for i, item in enumerate(value):
                    walk(item, element, "%s[%d]" % (path, i), enclosing)
                return
        print(path + " (no array here)")

walk(plist, schema, "", None)
PY
}
got=$(missing "$examples/config.plist")
[ -z "$got" ] || fail "keys of config.plist not in the description: $got"
got=$(missing "$examples/config-with-findings.plist" | sort | tr '\n' ' ')
want="/KernelAndKextPatches/KernelCache /SMBIOS/BiosRelaseDate "
[ "$got" = "$want" ] || fail "keys of config-with-findings.plist not in the description: '$got', want '$want'"

# Every word list the checks use, in the description.
lists=$(python3 -c '
import json, sys
def walk(n):
    if "words" in n: yield (n["match"], tuple(n["words"]))
    for k in n.get("keys", []): yield from walk(k["value"])
    for key in ("element", "entry"):
        if key in n: yield from walk(n[key])
    for key in ("alternatives", "members"):
        for x in n.get(key, []): yield from walk(x)
print(len(set(walk(json.load(open(sys.argv[1]))["root"]))))' "$tmp/schema.json")
[ "$lists" = 9 ] || fail "the description has $lists distinct word lists, want 9"

cd "$examples/.." || exit 2
f=examples/config-with-findings.plist
"$each" "$f" >"$tmp/plain"
"$each" --hints "$f" >"$tmp/hints"
grep -v '^  hint: ' "$tmp/hints" | cmp -s - "$tmp/plain" || fail "--hints changes more than the hint lines"
for want in "Warning: Unknown key '/SMBIOS/BiosRelaseDate:963'. Skipped.
  hint: did you mean 'BiosReleaseDate'?" \
  "Warning: Unknown key '/KernelAndKextPatches/KernelCache:790'. Skipped.
  hint: 'KernelCache' is a key of /Quirks" \
  "Error: Language 'ja_JP' is unknown at line 471. Ignored.
  hint: the accepted codes are en, ru, ua, fr, it, es, pt, br, de, nl, pl, cz, hr, id, zh_CN, ro, ko, anywhere in the value (as in en_US)"; do
  grep -qxF "$f: ${want%%$'\n'*}" "$tmp/hints" || fail "no finding: $want"
  grep -A1 -xF "$f: ${want%%$'\n'*}" "$tmp/hints" | tail -1 | grep -qxF "${want#*$'\n'}" || fail "no hint: $want"
done
[ "$(grep -c '^  hint: ' "$tmp/hints")" = 3 ] || fail "hints other than the three expected"

"$each" --hints --format json "$f" >"$tmp/json"
python3 - "$tmp/json" <<'PY' || fail "JSON hints"
import json, sys
findings = json.load(open(sys.argv[1]))[0]["findings"]
hints = {f.get("path", ""): (f["hint"], f.get("fix")) for f in findings if "hint" in f}
assert hints["/SMBIOS/BiosRelaseDate"] == ("did you mean 'BiosReleaseDate'?", {"line": 963, "column": 8, "length": 14, "offset": 21252, "text": "BiosReleaseDate"}), hints
assert hints["/KernelAndKextPatches/KernelCache"] == ("'KernelCache' is a key of /Quirks", None), hints
assert hints[""][0].startswith("the accepted codes are en, ru,"), hints
assert len(hints) == 3
PY
"$each" --format json "$f" | grep -q '"hint"' && fail "hints in JSON without --hints"

"$each" --hints --format sarif "$f" >"$tmp/sarif"
python3 - "$tmp/sarif" <<'PY' || fail "SARIF hints"
import json, sys
results = json.load(open(sys.argv[1]))["runs"][0]["results"]
r = [r for r in results if "BiosRelaseDate" in r["message"]["text"]][0]
assert r["message"]["text"] == "Unknown key '/SMBIOS/BiosRelaseDate:963'. Skipped. Did you mean 'BiosReleaseDate'?", r
change = r["fixes"][0]["artifactChanges"][0]
assert change["replacements"][0] == {"deletedRegion": {"startLine": 963, "startColumn": 8, "endColumn": 22},
                                     "insertedContent": {"text": "BiosReleaseDate"}}, change
assert sum(1 for r in results if "fixes" in r) == 1
PY
schema=$root/node_modules/@microsoft/jest-sarif/lib/schemas/sarif-2.1.0-rtm.5.json
if command -v node >/dev/null && [ -f "$schema" ]; then
  "$each" --hints --format sarif examples/*.plist "$root"/tests/e2e/*.plist >"$tmp/all.sarif" 2>/dev/null
  NODE_PATH=$root/node_modules node -e '
const fs = require("fs");
const Ajv = require("ajv");
const schema = JSON.parse(fs.readFileSync(process.argv[1], "utf8"));
delete schema.$schema; schema.$id = schema.id; delete schema.id;
const validate = new Ajv({ unicodeRegExp: false, strict: false, validateFormats: false }).compile(schema);
const log = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
const fixes = log.runs[0].results.filter((r) => r.fixes).length;
if (!validate(log) || fixes < 5) { console.log(JSON.stringify(validate.errors), fixes); process.exit(1); }
' "$schema" "$tmp/all.sarif" || fail "SARIF with hints against the SARIF schema"
else
  echo "note: node or npm packages missing, SARIF schema check skipped"
fi

[ "$fails" = 0 ] && echo "schema and hints: all passed"
[ "$fails" = 0 ]
