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
