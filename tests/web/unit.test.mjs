// The page's code that needs no browser, under node's test runner: the
// report texts' byte round trip (text.js) and the key reference's lookup of
// a finding's path (entryOf in keyref.js).
//   node --test tests/web/unit.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

// The page's modules are ES modules in a folder that node reads as CommonJS:
// each is loaded from its text instead (neither imports another).
async function load(name) {
  const source = readFileSync(new URL(`../../web/${name}`, import.meta.url), 'utf8');
  return import(`data:text/javascript;base64,${Buffer.from(source).toString('base64')}`);
}

const { bytesOfReportText, displayText } = await load('text.js');
const { KeyReference } = await load('keyref.js');

test('report texts: each \\udcXX is the byte it keeps, the rest is UTF-8', () => {
  const cases = [
    // [text as in the JSON report, its bytes, as the page shows it]
    ['Tag /Boot', [0x54, 0x61, 0x67, 0x20, 0x2f, 0x42, 0x6f, 0x6f, 0x74], 'Tag /Boot'],
    ['caf\u00e9', [0x63, 0x61, 0x66, 0xc3, 0xa9], 'caf\u00e9'],
    // A Latin-1 byte that is not UTF-8: one U+FFFD, as a terminal shows it.
    ['caf\udce9', [0x63, 0x61, 0x66, 0xe9], 'caf\ufffd'],
    // Kept bytes that together are UTF-8 read as that character.
    ['\udcc3\udca9', [0xc3, 0xa9], '\u00e9'],
    // A low surrogate in the kept range after a high one is half of a
    // character (U+10080), not a kept byte.
    ['\ud800\udc80', [0xf0, 0x90, 0x82, 0x80], '\ud800\udc80'],
    ['\u{1f600}', [0xf0, 0x9f, 0x98, 0x80], '\u{1f600}'],
    ['\u20ac', [0xe2, 0x82, 0xac], '\u20ac'],
    ['\0', [0], '\0'],
    // A lone high surrogate is no character: U+FFFD from its three bytes.
    ['a\ud800', [0x61, 0xed, 0xa0, 0x80], 'a\ufffd\ufffd\ufffd'],
  ];
  for (const [text, bytes, shown] of cases) {
    assert.deepEqual([...bytesOfReportText(text)], bytes, JSON.stringify(text));
    assert.equal(displayText(text), shown, JSON.stringify(text));
  }
});

test('entryOf: the key of a path, or of its nearest ancestor that is a key', () => {
  // The reference indexes its keys as show() does: array indices written
  // [], letters folded.
  const keys = ['/Boot', '/Boot/Timeout', '/SMBIOS', '/SMBIOS/Memory', '/SMBIOS/Memory/Modules',
    '/SMBIOS/Memory/Modules[]/Type', '/ACPI', '/ACPI/Patches', '/ACPI/Patches[]/Find', '/Devices', '/Devices/Properties'];
  const byPath = new Map(keys.map((key) => [key.toLowerCase(), { path: key }]));
  const entryOf = (path) => {
    const row = KeyReference.prototype.entryOf.call({ byPath }, path);
    return row && row.path;
  };
  const cases = [
    ['/Boot/Timeout', '/Boot/Timeout'],
    ['/boot/TIMEOUT', '/Boot/Timeout'],
    ['/SMBIOS/Memory/Modules[1]/Type', '/SMBIOS/Memory/Modules[]/Type'],
    ['/SMBIOS/Memory/Modules[12]', '/SMBIOS/Memory/Modules'],
    ['/SMBIOS/BiosRelaseDate', '/SMBIOS'],
    ['/ACPI/Patches[3]/Nope', '/ACPI/Patches'],
    ['/ACPI/Patches[3]/Find/Deeper[0]', '/ACPI/Patches[]/Find'],
    ['/Devices/Properties/PciRoot(0x0)/Pci(0x1,0x0)/layout-id', '/Devices/Properties'],
    ['/Nope/Deeper', null],
    ['/', null],
    ['', null],
  ];
  for (const [path, entry] of cases) assert.equal(entryOf(path), entry, path);
});

const { highlightLine, lineStarts, rowPieces, FileView } = await load('fileview.js');

// The file view's drawing of each line of text, with findings as main.js
// hands them over: [line, [[text, class, underline severity]...]...].
function drawn(text, findings) {
  const bytes = new TextEncoder().encode(text);
  const view = Object.create(FileView.prototype);
  Object.assign(view, { bytes, ...(({ starts, count }) => ({ starts, lineCount: count }))(lineStarts(bytes)) });
  view.index(findings);
  const decoder = new TextDecoder();
  const lines = [];
  for (let line = 1; line <= view.lineCount; line++) {
    const from = view.starts[line - 1];
    const to = view.lineEnd(line);
    const pieces = rowPieces(bytes, from, to, view.underlinesOf(line, from, to));
    lines.push(pieces.map(([start, end, kind, severity]) => [decoder.decode(bytes.subarray(start, end)), kind, severity]));
  }
  return lines;
}

// A range in the JSON report's shape, from 1-based lines and byte columns.
function range(text, [line1, column1], [line2, column2]) {
  const starts = lineStarts(new TextEncoder().encode(text)).starts;
  const point = (line, column) => ({ line, column, offset: starts[line - 1] + column - 1 });
  return { start: point(line1, column1), end: point(line2, column2) };
}

test('file view: tags, keys, values and comments each in their class', () => {
  const text = '<?xml version="1.0"?>\n<key>Timeout</key><integer>5</integer> <!-- note -->\n\tcontinued\n<true/>';
  const bytes = new TextEncoder().encode(text);
  const { starts, count } = lineStarts(bytes);
  const lines = [];
  for (let line = 1; line <= count; line++) {
    const to = line < count ? starts[line] - 1 : bytes.length;
    lines.push(highlightLine(bytes, starts[line - 1], to).map(([s, e, kind]) => [text.slice(s, e), kind]));
  }
  assert.deepEqual(lines, [
    [['<?xml version="1.0"?>', 'hl-meta']],
    [['<key>', 'hl-tag'], ['Timeout', 'hl-key'], ['</key>', 'hl-tag'], ['<integer>', 'hl-tag'], ['5', 'hl-value'],
      ['</integer>', 'hl-tag'], [' ', 'hl-value'], ['<!-- note -->', 'hl-comment']],
    [['\tcontinued', 'hl-value']],
    [['<true/>', 'hl-tag']],
  ]);
});

test('file view: each range underlined in its severity, a finding without one at its place', () => {
  const text = '<dict>\n  <key>QPI</key>\n  <integer>70000</integer>\n  <key>Bad</key><true/>\n<dict>\n<x>\n</dict>';
  const cases = [
    // The value's element, an error.
    [[{ severity: 'error', line: 3, column: 3, range: range(text, [3, 3], [3, 27]) }],
      { 3: [['  ', 'hl-value', ''], ['<integer>', 'hl-tag', 'error'], ['70000', 'hl-value', 'error'], ['</integer>', 'hl-tag', 'error']] }],
    // The key's text only, inside its element.
    [[{ severity: 'warning', line: 4, column: 8, range: range(text, [4, 8], [4, 11]) }],
      { 4: [['  ', 'hl-value', ''], ['<key>', 'hl-tag', ''], ['Bad', 'hl-key', 'warning'], ['</key>', 'hl-tag', ''], ['<true/>', 'hl-tag', '']] }],
    // A key's finding: its key's text and its value's element, on two lines.
    [[{ severity: 'warning', line: 2, keyRange: range(text, [2, 8], [2, 11]), range: range(text, [3, 3], [3, 27]) }],
      { 2: [['  ', 'hl-value', ''], ['<key>', 'hl-tag', ''], ['QPI', 'hl-key', 'warning'], ['</key>', 'hl-tag', '']],
        3: [['  ', 'hl-value', ''], ['<integer>', 'hl-tag', 'warning'], ['70000', 'hl-value', 'warning'], ['</integer>', 'hl-tag', 'warning']] }],
    // Both on one line: the error's underline wins where they meet.
    [[{ severity: 'warning', line: 4, range: range(text, [4, 3], [4, 24]) }, { severity: 'error', line: 4, range: range(text, [4, 17], [4, 24]) }],
      { 4: [['  ', 'hl-value', ''], ['<key>', 'hl-tag', 'warning'], ['Bad', 'hl-key', 'warning'], ['</key>', 'hl-tag', 'warning'], ['<true/>', 'hl-tag', 'error']] }],
    // Over three lines: each line's part.
    [[{ severity: 'error', line: 5, range: range(text, [5, 1], [7, 8]) }],
      { 5: [['<dict>', 'hl-tag', 'error']], 6: [['<x>', 'hl-tag', 'error']], 7: [['</dict>', 'hl-tag', 'error']] }],
    // A point where the read stopped: the character it stands before.
    [[{ severity: 'error', line: 6, range: range(text, [6, 2], [6, 2]) }],
      { 6: [['<', 'hl-tag', ''], ['x', 'hl-tag', 'error'], ['>', 'hl-tag', '']] }],
    // Neither: the report's place, its line from the column it names.
    [[{ severity: 'warning', line: 2, column: 8, place: range(text, [2, 8], [2, 17]) }],
      { 2: [['  ', 'hl-value', ''], ['<key>', 'hl-tag', ''], ['QPI', 'hl-key', 'warning'], ['</key>', 'hl-tag', 'warning']] }],
    // The place is not asked for where a range is given.
    [[{ severity: 'error', line: 3, range: range(text, [3, 3], [3, 27]), place: range(text, [2, 1], [2, 17]) }],
      { 3: [['  ', 'hl-value', ''], ['<integer>', 'hl-tag', 'error'], ['70000', 'hl-value', 'error'], ['</integer>', 'hl-tag', 'error']] }],
  ];
  for (const [findings, want] of cases) {
    const lines = drawn(text, findings);
    lines.forEach((pieces, i) => {
      const line = i + 1;
      if (want[line]) assert.deepEqual(pieces, want[line], `line ${line} of ${JSON.stringify(findings)}`);
      else assert.ok(pieces.every(([, , severity]) => severity === ''), `line ${line} is underlined for ${JSON.stringify(findings)}`);
    });
  }
});

test('file view: a range over many lines underlines each of them and no other', () => {
  const text = '<x/>\n'.repeat(200);
  const lines = drawn(text, [{ severity: 'warning', line: 60, range: range(text, [60, 1], [140, 5]) }]);
  const underlined = lines.flatMap((pieces, i) => (pieces.some(([, , severity]) => severity === 'warning') ? [i + 1] : []));
  assert.deepEqual(underlined, Array.from({ length: 81 }, (_, i) => 60 + i));
});
