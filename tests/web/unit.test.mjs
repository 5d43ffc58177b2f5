// The page's code that needs no browser, under node's test runner: the
// report texts' byte round trip, the decoding of a file, the bytes Save
// writes and the places of a report of bytes in the editor's text (text.js),
// the key reference's lookup of a finding's path (entryOf in keyref.js),
// the hover's Markdown (markdown.js) and the server's diagnostics as the page
// holds them, notes apart (diagnostic.js).
//   node --test tests/web/unit.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

// The page's modules are ES modules in a folder that node reads as CommonJS:
// each is loaded from its text instead (none of these imports another).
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

const { decodeFile, encodeText, offsetMapper } = await load('text.js');

test('decodeFile: the encoding, the text the editor shows, the line break Save writes', () => {
  const bytes = (...parts) => Uint8Array.from(parts.flat());
  const ascii = (text) => [...text].map((c) => c.charCodeAt(0));
  const cases = [
    // [bytes, encoding, editor's text, line break, mixed]
    [bytes(ascii('<a/>\n<b/>\n')), 'utf-8', '<a/>\n<b/>\n', '\n', false],
    [bytes(ascii('<a/>\r\n<b/>\r\n')), 'utf-8', '<a/>\n<b/>\n', '\r\n', false],
    // The first line break is the one kept; the others are said to differ.
    [bytes(ascii('<a/>\r\n<b/>\n<c/>\r')), 'utf-8', '<a/>\n<b/>\n<c/>\n', '\r\n', true],
    [bytes(ascii('<a/>\n<b/>\r\n')), 'utf-8', '<a/>\n<b/>\n', '\n', true],
    [bytes(), 'utf-8', '', '\n', false],
    // UTF-8's byte-order mark stays a character, so that Save writes it back.
    [bytes([0xef, 0xbb, 0xbf], ascii('<a/>')), 'utf-8', '\ufeff<a/>', '\n', false],
    [bytes(ascii('caf'), [0xc3, 0xa9]), 'utf-8', 'caf\u00e9', '\n', false],
    // Not UTF-8: one character a byte.
    [bytes(ascii('caf'), [0xe9], ascii('\n')), 'latin1', 'caf\u00e9\n', '\n', false],
    // UTF-16 by its byte-order mark, which the text does not keep.
    [bytes([0xff, 0xfe], ascii('<'), 0, ascii('a'), 0, 0x0d, 0, 0x0a, 0, 0xe9, 0), 'utf-16le', '<a\n\u00e9', '\r\n', false],
    [bytes([0xfe, 0xff], 0, ascii('<'), 0, ascii('a')), 'utf-16be', '<a', '\n', false],
    // A NUL is a character like any other.
    [bytes(ascii('<a>'), 0, ascii('</a>')), 'utf-8', '<a>\0</a>', '\n', false],
  ];
  for (const [input, encoding, text, lineBreak, mixed] of cases) {
    const decoded = decodeFile(input);
    assert.deepEqual([decoded.encoding, decoded.text, decoded.lineBreak, decoded.mixed], [encoding, text, lineBreak, mixed], JSON.stringify([...input]));
  }
});

test('encodeText: the editor\'s text with the file\'s line break, in UTF-8', () => {
  const cases = [
    ['<a/>\n<b/>\n', '\n', '<a/>\n<b/>\n'],
    ['<a/>\n<b/>\n', '\r\n', '<a/>\r\n<b/>\r\n'],
    ['\ufeff<a>caf\u00e9</a>', '\r\n', '\ufeff<a>caf\u00e9</a>'],
    ['', '\r\n', ''],
  ];
  for (const [text, lineBreak, saved] of cases) {
    assert.deepEqual([...encodeText(text, lineBreak)], [...new TextEncoder().encode(saved)], JSON.stringify([text, lineBreak]));
  }
  // A file opened and saved unchanged is the same bytes, whatever its line break.
  for (const original of ['<a/>\r\n<b/>\r\n', '<a/>\n', '\ufeff<a/>\r\n']) {
    const bytes = new TextEncoder().encode(original);
    const decoded = decodeFile(bytes);
    assert.deepEqual([...encodeText(decoded.text, decoded.lineBreak)], [...bytes], JSON.stringify(original));
  }
});

test('offsetMapper: a byte offset of a file that is not UTF-8 as an offset in the editor\'s text', () => {
  const latin1 = (text) => Uint8Array.from([...text].map((c) => c.charCodeAt(0)));
  const cases = [
    // [bytes, [byte offset, editor offset]...]
    [latin1('caf\xe9\n<a/>'), [[0, 0], [3, 3], [4, 4], [5, 5], [9, 9], [99, 9]]],
    // Each CR LF before the place is one character less in the editor.
    [latin1('\xe9\r\n\xe9\r\n<a/>'), [[0, 0], [1, 1], [3, 2], [4, 3], [6, 4], [7, 5]]],
    // UTF-16: two bytes a unit, after the byte-order mark.
    [Uint8Array.from([0xff, 0xfe, 0x3c, 0, 0x61, 0, 0x0d, 0, 0x0a, 0, 0x3e, 0]), [[0, 0], [2, 0], [4, 1], [6, 2], [8, 2], [10, 3]]],
  ];
  for (const [bytes, points] of cases) {
    const decoded = decodeFile(bytes);
    assert.notEqual(decoded.encoding, 'utf-8');
    const place = offsetMapper(decoded);
    for (const [offset, index] of points) assert.equal(place(offset), index, `${JSON.stringify([...bytes])} at ${offset}`);
  }
});

const { renderMarkdown } = await load('markdown.js');

test('renderMarkdown: the server\'s hover Markdown, with the file\'s text escaped', () => {
  const cases = [
    ['`/Boot/Timeout`\n\nType: integer', '<p><code>/Boot/Timeout</code></p><p>Type: integer</p>'],
    ['a\nb', '<p>a<br>b</p>'],
    // A name holding a backtick is quoted with two, and a space at each end.
    ['`` a`b ``', '<p><code>a`b</code></p>'],
    ['<img src=x onerror=alert(1)> & `<b>`', '<p>&lt;img src=x onerror=alert(1)&gt; &amp; <code>&lt;b&gt;</code></p>'],
    ['an ` alone', '<p>an ` alone</p>'],
    // A finding's rule, strong, then a break before its key; code stays code.
    ['**Unknown key** (`unknown-key`)\n\n---\n\n`**a**`', '<p><strong>Unknown key</strong> (<code>unknown-key</code>)</p><hr><p><code>**a**</code></p>'],
    ['** a** and a ** alone', '<p>** a** and a ** alone</p>'],
  ];
  for (const [markdown, html] of cases) assert.equal(renderMarkdown(markdown), html, markdown);
});

const { findingOf, partition } = await load('diagnostic.js');

test('findingOf: a value the loader drops (Information, tagged Unnecessary) is a note, listed apart', () => {
  const range = { start: { line: 3, character: 2 }, end: { line: 5, character: 9 } };
  const cases = [
    // [protocol diagnostic, severity, note]
    [{ severity: 1, message: 'e' }, 'error', false],
    [{ severity: 2, message: 'w' }, 'warning', false],
    // No severity is an error, as the protocol's client takes it.
    [{ message: 'e' }, 'error', false],
    [{ severity: 3, tags: [1], message: 'n' }, 'info', true],
    [{ severity: 3, tags: [2, 1], message: 'n' }, 'info', true],
    // Information alone (the read that stopped) is not a note, nor is the
    // Unnecessary tag on a warning or the Deprecated tag alone.
    [{ severity: 3, code: 'not-checked', message: 'i' }, 'info', false],
    [{ severity: 2, tags: [1], message: 'w' }, 'warning', false],
    [{ severity: 3, tags: [2], message: 'i' }, 'info', false],
  ];
  for (const [item, severity, note] of cases) {
    const finding = findingOf({ range, ...item });
    assert.equal(finding.severity, severity, JSON.stringify(item));
    assert.equal(finding.note, note, JSON.stringify(item));
    assert.equal(finding.message, item.message);
    assert.deepEqual(finding.range, range);
  }
  const hinted = findingOf({ range, severity: 2, message: 'w', relatedInformation: [{ message: 'did you mean Foo?' }] });
  assert.equal(hinted.hint, 'did you mean Foo?');

  const list = cases.map(([item]) => findingOf({ range, ...item }));
  const { findings, notes } = partition(list);
  assert.deepEqual(findings.map((d) => d.message), ['e', 'w', 'e', 'w']);
  assert.deepEqual(notes.map((d) => d.message), ['n', 'n']);
});
