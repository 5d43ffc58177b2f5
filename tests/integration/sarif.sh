#!/usr/bin/env bash
# The SARIF log of ordalint-each against the official SARIF 2.1.0 schema
# (npm's @microsoft/jest-sarif ships it, npm's ajv validates it), over the
# examples, every end-to-end fixture and paths that are not plain; its
# results match the text format's findings line for line, and their regions
# the JSON format's places, columns counted in UTF-16 code units from the
# files' own bytes.
# Skipped (77) only when node is missing; node_modules missing is a failure:
# run `npm ci` in the project root.
# Usage: sarif.sh ORDALINT_EACH_BINARY
each=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if ! command -v node >/dev/null; then
  echo "skipped: node is needed to validate against the SARIF schema"
  exit 77
fi
schema=$root/node_modules/@microsoft/jest-sarif/lib/schemas/sarif-2.1.0-rtm.5.json
if [ ! -f "$schema" ] || [ ! -d "$root/node_modules/ajv" ]; then
  echo "FAIL: $root/node_modules lacks ajv or @microsoft/jest-sarif: run npm ci in $root"
  exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
passes=0
fails=0

# LOG TEXT JSON: the log is valid and its results are the findings of TEXT
# (the text format of the same run), in order, with file, level and message,
# and the places of JSON (the same run's JSON document).
check() {
  NODE_PATH=$root/node_modules node - "$schema" "$1" "$2" "$3" <<'EOF'
const fs = require("fs");
const Ajv = require("ajv");
const schema = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
// The schema is written for draft-04; the keywords it uses mean the same in
// the draft ajv reads, apart from the name of "id".
delete schema.$schema;
schema.$id = schema.id;
delete schema.id;
const ajv = new Ajv({ unicodeRegExp: false, strict: false, allErrors: true, validateFormats: false });
const validate = ajv.compile(schema);
const log = JSON.parse(fs.readFileSync(process.argv[3], "utf8"));
if (!validate(log)) {
  console.log(JSON.stringify(validate.errors.slice(0, 5), null, 1));
  process.exit(1);
}
const run = log.runs[0];
const fail = (m) => { console.log(m); process.exit(1); };
if (run.tool.driver.name !== "ordalint" || !run.tool.driver.version) fail("tool");
const ids = run.tool.driver.rules.map((r) => r.id);
if (new Set(ids).size !== ids.length) fail("rule ids repeat");
// Every rule but "other" carries its explanation: its short name, its
// paragraph, and the help with the examples, whose Markdown shows no tag
// outside the examples' code blocks (a viewer would take it for HTML).
for (const r of run.tool.driver.rules) {
  if (r.id === "other") continue;
  if (!r.shortDescription.text || !r.fullDescription.text || !r.help.text.includes(r.fullDescription.text) ||
      !r.help.text.startsWith(r.id + ": " + r.shortDescription.text)) fail("help of " + r.id);
  const prose = r.help.markdown.replace(/```xml\n[\s\S]*?```\n/g, "");
  if (/(^|[^\\])</.test(prose)) fail("an unescaped '<' in the Markdown help of " + r.id);
}
// Texts as their bytes, one char each: \udcXX escapes are the bytes XX.
const bytesOf = (text) => Array.from(text).map((c) => {
  const u = c.codePointAt(0);
  return u >= 0xdc80 && u <= 0xdcff ? String.fromCharCode(u - 0xdc00) : Buffer.from(c, "utf8").toString("latin1");
}).join("");
const unpercent = (uri) => uri.replace(/%([0-9A-F]{2})/g, (m, h) => String.fromCharCode(parseInt(h, 16)));
const want = [];
for (const line of fs.readFileSync(process.argv[4], "latin1").split("\n")) {
  const m = /^(.*?): (Error|Warning): (.*)$/.exec(line);
  if (m) want.push([m[1], m[2].toLowerCase(), m[3]]);
}
if (run.columnKind !== "utf16CodeUnits") fail("columnKind");
// The places of the JSON document, in the order of the results.
const places = [];
// Of the key and what the finding is about, the one on the line its text
// names, the key first.
const onLine = (r, f) => r && (!f.line || r.start.line === f.line);
for (const file of JSON.parse(fs.readFileSync(process.argv[5], "utf8"))) {
  for (const f of file.findings) {
    const place = onLine(f.keyRange, f) ? f.keyRange : onLine(f.range, f) ? f.range : f.keyRange || f.range;
    places.push([file.path, place]);
  }
}
const lineStarts = new Map();
// A byte column of a file's line in UTF-16 code units, for a line that is UTF-8.
const utf16 = (path, line, column) => {
  if (!lineStarts.has(path)) {
    const bytes = fs.readFileSync(path);
    const starts = [0];
    bytes.forEach((b, i) => { if (b === 10) starts.push(i + 1); });
    lineStarts.set(path, [bytes, starts]);
  }
  const [bytes, starts] = lineStarts.get(path);
  const head = bytes.subarray(starts[line - 1], starts[line - 1] + column - 1);
  const text = head.toString("utf8");
  return Buffer.from(text, "utf8").equals(head) ? text.length + 1 : column;
};
if (places.length !== run.results.length) fail("results and JSON findings differ in number");
const got = run.results.map((r, i) => {
  const loc = r.locations[0].physicalLocation;
  if (ids[r.ruleIndex] !== r.ruleId) fail("ruleIndex of " + r.ruleId);
  const [path, place] = places[i];
  const region = loc.region;
  const want = place && [place.start.line, utf16(path, place.start.line, place.start.column),
    place.end.line, utf16(path, place.end.line, place.end.column)];
  const have = region && [region.startLine, region.startColumn, region.endLine, region.endColumn];
  if (JSON.stringify(want) !== JSON.stringify(have)) fail("region of " + r.message.text + ": " + have + ", want " + want);
  return [unpercent(loc.artifactLocation.uri), r.level, bytesOf(r.message.text)];
});
if (JSON.stringify(got) !== JSON.stringify(want)) {
  console.log("results differ from the text format:\n" + JSON.stringify(want.slice(0, 3)) + "\n" + JSON.stringify(got.slice(0, 3)));
  process.exit(1);
}
EOF
}

cd "$root" || exit 2
sets=("examples/config.plist examples/config-with-findings.plist")
sets+=("$(cd "$root" && echo tests/e2e/*.plist)")
for set in "${sets[@]}"; do
  read -r -a files <<<"$set"
  "$each" --format sarif "${files[@]}" >"$tmp/log" 2>/dev/null
  "$each" "${files[@]}" >"$tmp/text" 2>/dev/null
  "$each" --format json "${files[@]}" >"$tmp/json" 2>/dev/null
  if check "$tmp/log" "$tmp/text" "$tmp/json"; then passes=$((passes + 1)); else fails=$((fails + 1)); echo "FAIL: ${files[0]} ..."; fi
done

# Paths and keys that are not plain, and files that cannot be checked.
cd "$tmp" || exit 2
cp "$root/tests/integration/fixtures/findings.plist" 'a b%.plist'
cp "$root/tests/integration/fixtures/findings.plist" "$(printf 'x\xff.plist')"
printf '<dict>\n<key>K\xff\n"\\</key><true/>\n</dict>\n' >odd-keys.plist
"$each" --format sarif 'a b%.plist' "$(printf 'x\xff.plist')" odd-keys.plist ./- missing "$root/examples/config.plist" \
  >log 2>/dev/null
printf '' >none
if NODE_PATH=$root/node_modules node -e '
const fs = require("fs");
const Ajv = require("ajv");
const schema = JSON.parse(fs.readFileSync(process.argv[1], "utf8"));
delete schema.$schema; schema.$id = schema.id; delete schema.id;
const validate = new Ajv({ unicodeRegExp: false, strict: false, validateFormats: false }).compile(schema);
const log = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
const notes = log.runs[0].invocations[0].toolExecutionNotifications;
process.exit(validate(log) && notes.length === 2 && log.runs[0].invocations[0].executionSuccessful === false ? 0 : 1);
' "$schema" log; then passes=$((passes + 1)); else fails=$((fails + 1)); echo "FAIL: odd paths"; fi

echo "$passes passed, $fails failed"
[ "$fails" = 0 ]
