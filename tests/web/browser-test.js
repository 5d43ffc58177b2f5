// The page in headless Chromium: for each file of the table, the findings it
// shows must be ordalint's standard output line for line, byte for byte
// (decoded as UTF-8, as a terminal shows it); the lines they name must be
// marked in the file view, and a click on a finding must highlight its line.
// HTML in a file is shown as text and runs nothing, and nothing is fetched
// after the page has loaded. Saves a screenshot of the example with findings.
// Each finding's hint is ordalint-each --hints's, its range is underlined,
// and the key reference holds every key of ordalint-each --schema,
// searchable, opened by a finding's path. axe-core finds nothing to report,
// empty and with findings, at 1280 and 375 px, in the light and the dark
// scheme, and once a fix is made. "Apply fix" (from the keyboard) makes the
// fix of ordalint-each --fix: the finding goes, and the file downloaded is
// the one ordalint-each --fix writes, after one fix and after four in a row;
// a fix the engine refuses loses its button. ordalint.html, the one-file
// page, does the same from a file:// address on the examples, broken markup
// and HTML in the file, and downloads the fixed example.
//   node browser-test.js SITE_DIR ORDALINT EXAMPLES_DIR SCREENSHOT.png
// Exit status 77 (skipped) when Chromium or playwright-core is missing.
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require('./server.js');
const { findChromium, launch, checkOnPage } = require('./browser.js');

const [siteDir, ordalint, examplesDir, screenshotPath] = process.argv.slice(2).map((p) => path.resolve(p));
const utf8 = new TextDecoder('utf-8', { ignoreBOM: true });
const congratulation = 'Your plist looks so wonderful. Well done!\n';

let playwright;
let AxeBuilder;
try {
  playwright = require('playwright-core');
  ({ AxeBuilder } = require('@axe-core/playwright'));
} catch (e) {
  console.log('skipped: playwright-core or @axe-core/playwright is not installed (run npm ci at the top of the source tree)');
  process.exit(77);
}
const chromium = findChromium();
if (!chromium) {
  console.log('skipped: no chromium on PATH');
  process.exit(77);
}

const header = '<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n<plist version="1.0">\n';

// About 5 MB: silent comment keys around a few unknown keys, then the
// example with findings, so that marked lines lie far down the file.
function largeFile() {
  const withFindings = fs.readFileSync(path.join(examplesDir, 'config-with-findings.plist'), 'latin1');
  const body = withFindings.slice(withFindings.indexOf('<dict>') + '<dict>'.length);
  const parts = [header, '<dict>\n'];
  let size = 0;
  for (let i = 0; size < 5 * 1024 * 1024; i++) {
    const line = i % 9000 === 4500
      ? `<key>Unknown${i}</key><string>x</string>\n`
      : `<key>#Pad${i}</key><string>padding padding padding padding padding</string>\n`;
    parts.push(line);
    size += line.length;
  }
  parts.push(body);
  return Buffer.from(parts.join(''), 'latin1');
}

const htmlFile = Buffer.from(`${header}<dict>
<key>Boot</key>
<dict>
<key><img src=x onerror="window.__ran=1"></key>
<string></script><script>window.__ran=2</script></string>
<key>Timeout</key>
<string>&amp; <b>bold</b> <img src=x onerror="window.__ran=3"></string>
</dict>
<key></script><img src=x onerror="window.__ran=4"></key>
<string>&lt;</string>
</dict>
</plist>
`, 'utf8');

const cases = [
  { name: 'config.plist', bytes: fs.readFileSync(path.join(examplesDir, 'config.plist')) },
  { name: 'config-with-findings.plist', bytes: fs.readFileSync(path.join(examplesDir, 'config-with-findings.plist')), screenshot: true },
  { name: 'broken.plist', bytes: Buffer.from(`${header}<dict>\n<key>Boot</key>\n<dict>\n<key>Timeout</key>\n<integer>5</integr>\n</dict>\n</dict>\n</plist>\n`) },
  { name: 'bom.plist', bytes: Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), fs.readFileSync(path.join(examplesDir, 'config.plist'))]) },
  { name: 'large.plist', bytes: largeFile() },
  { name: 'html.plist', bytes: htmlFile, html: true },
  { name: 'empty.plist', bytes: Buffer.alloc(0) },
  { name: 'nul.plist', bytes: Buffer.from(`${header}<dict>\n<key>Boot</key>\n<dict>\0<key>Timeout</key></dict>\n</dict>\n</plist>\n`, 'latin1') },
  { name: 'binary.plist', bytes: Buffer.from(Array.from({ length: 4096 }, (_, i) => (i * 2654435761) >>> 24)) },
  // More findings than the list holds: the first 5000 rows, then a count.
  { name: 'many.plist', listed: 5000, bytes: Buffer.from(`${header}<dict>\n${Array.from({ length: 6000 }, (_, i) => `<key>Unknown${i}</key><true/>\n`).join('')}</dict>\n</plist>\n`) },
  { name: 'latin1.plist', bytes: Buffer.from(`${header}<dict>\n<key>Bo\xeete</key>\n<string>caf\xe9</string>\n<key>ACPI</key>\n<dict>\n<key>\xe9\xe8\xe2\x80</key>\n<true/>\n</dict>\n</dict>\n</plist>\n`, 'latin1') },
];

// The line a printed finding names, read from its text alone.
function namedLine(text) {
  const m = /:(\d+)'|at line (\d+)/.exec(text);
  return m ? Number(m[1] || m[2]) : 0;
}

const ordalintEach = path.join(path.dirname(ordalint), 'ordalint-each');

// The hint of each finding ('' for none), as ordalint-each --hints prints them.
function cliHints(name, bytes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ordalint-web-'));
  fs.writeFileSync(path.join(dir, name), bytes);
  const run = spawnSync(ordalintEach, ['--hints', '-j', '1', name], { cwd: dir, maxBuffer: 1 << 28 });
  fs.rmSync(dir, { recursive: true, force: true });
  const hints = [];
  for (const line of utf8.decode(run.stdout).split('\n')) {
    if (line.startsWith('  hint: ')) hints[hints.length - 1] = line.slice(2);
    else if (line.startsWith(`${name}: Error: `) || line.startsWith(`${name}: Warning: `)) hints.push('');
  }
  return hints;
}

// The places of each finding, from ordalint-each's JSON report: the lines
// its range (and its key's) runs over, its own line without one.
function cliPlaces(name, bytes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ordalint-web-'));
  fs.writeFileSync(path.join(dir, name), bytes);
  const run = spawnSync(ordalintEach, ['--format', 'json', '-j', '1', name], { cwd: dir, maxBuffer: 1 << 28 });
  fs.rmSync(dir, { recursive: true, force: true });
  return JSON.parse(run.stdout.toString('utf8'))[0].findings.map((f) => {
    const lines = new Set([f.line]);
    for (const range of [f.range, f.keyRange]) {
      if (!range) continue;
      lines.delete(f.line);
      for (let line = range.start.line; line <= range.end.line; line++) lines.add(line);
    }
    return lines;
  });
}

// The name of every key in the description, wherever a dictionary's table
// stands (a union, an array, a composite...), sorted; and every integer's
// limits as decimal text.
function schemaFacts() {
  const schema = JSON.parse(spawnSync(ordalintEach, ['--schema']).stdout.toString('utf8'));
  const names = [];
  const limits = new Set();
  const walk = (value) => {
    if (Array.isArray(value)) {
      value.forEach(walk);
    } else if (value && typeof value === 'object') {
      if (value.kind === 'dict' && Array.isArray(value.keys)) for (const key of value.keys) names.push(key.name);
      if (value.kind === 'integer') limits.add(`${value.minimumText} to ${value.maximumText}`);
      Object.values(value).forEach(walk);
    }
  };
  walk(schema.root);
  return { names: names.sort(), limits };
}

// The file as ordalint-each --fix leaves it.
function cliFixed(name, bytes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ordalint-web-'));
  fs.writeFileSync(path.join(dir, name), bytes);
  spawnSync(ordalintEach, ['--fix', '--no-config', name], { cwd: dir });
  const fixed = fs.readFileSync(path.join(dir, name));
  fs.rmSync(dir, { recursive: true, force: true });
  return fixed;
}

function runOrdalint(name, bytes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ordalint-web-'));
  fs.writeFileSync(path.join(dir, name), bytes);
  const run = spawnSync(ordalint, [name], { cwd: dir, maxBuffer: 1 << 28 });
  fs.rmSync(dir, { recursive: true, force: true });
  return { out: run.stdout, status: run.status };
}

let failures = 0;
function expect(ok, what) {
  if (!ok) {
    failures++;
    console.log(`FAIL: ${what}`);
  }
}

async function checkCase(page, testCase, { copy = true } = {}) {
  const { name, bytes } = testCase;
  const native = runOrdalint(name, bytes);
  const expected = utf8.decode(native.out);
  await checkOnPage(page, name, bytes);
  const shown = await page.evaluate(() => ({
    rows: [...document.querySelectorAll('#findings .finding-text')].map((e) => e.textContent),
    summary: document.getElementById('summary').textContent,
    readState: document.getElementById('read-state').textContent,
  }));
  let pageText = shown.rows.map((row) => `${row}\n`).join('');
  if (shown.rows.length === 0 && `${shown.summary}\n` === congratulation) pageText = congratulation;
  let expectedText = expected;
  if (testCase.listed) {
    const lines = expected.split('\n');
    expectedText = lines.slice(0, testCase.listed).map((line) => `${line}\n`).join('');
    const more = await page.evaluate(() => document.querySelector('#findings .more').textContent);
    expect(more.startsWith(`${lines.length - 1 - testCase.listed} more findings`), `${name}: the list ends with: ${more}`);
  }
  expect(pageText === expectedText, `${name}: the findings on the page are not ordalint's output\n--- ordalint\n${expected}+++ page\n${pageText}`);
  const hints = await page.evaluate(() => [...document.querySelectorAll('#findings .finding')].map((row) => {
    const hint = row.querySelector('.finding-hint');
    return hint ? hint.textContent : '';
  }));
  const wantHints = cliHints(name, bytes).slice(0, hints.length);
  expect(JSON.stringify(hints) === JSON.stringify(wantHints),
    `${name}: the hints on the page are not ordalint-each --hints's\n--- ordalint-each\n${wantHints.filter((h) => h).join('\n')}\n+++ page\n${hints.filter((h) => h).join('\n')}`);
  expect((native.status === 0) === (shown.readState === 'The file was read to its end.'),
    `${name}: exit status ${native.status}, but the page says: ${shown.readState}`);

  // "Copy report" puts exactly ordalint's output on the clipboard.
  if (copy) {
    await page.click('#copy');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    expect(copied === expected, `${name}: the copied report is not ordalint's output\n+++ copied\n${copied}`);
  }

  // Every finding marks its line in the margin; a click on it highlights
  // that line, whose title names the finding, and its range is underlined
  // in its severity's colour.
  const places = cliPlaces(name, bytes);
  const step = Math.max(1, Math.floor(shown.rows.length / (testCase.listed ? 8 : 40)));
  for (let i = 0; i < shown.rows.length; i += step) {
    const line = namedLine(shown.rows[i]);
    await page.click(`#findings li:nth-child(${i + 1}) .finding-select`);
    // The lines of its range in sight: each is underlined.
    const row = await page.evaluate((underlined) => {
      const current = document.querySelector('#file-view .row.current');
      const rows = [...document.querySelectorAll('#file-view .row')].filter((r) => underlined.includes(Number(r.dataset.line)));
      return current && {
        line: Number(current.dataset.line), marked: current.classList.contains('marked'), title: current.title,
        margin: current.querySelector('.mark').textContent,
        inSight: rows.length,
        underlines: rows.map((r) => [...r.querySelectorAll('.u-error, .u-warning')].map((u) => u.className).join(' ')),
      };
    }, [...places[i]]);
    if (line === 0) continue;
    const severity = shown.rows[i].startsWith('Error: ') ? 'error' : 'warning';
    expect(row !== null && row.line === line, `${name}: finding ${i + 1} names line ${line}; highlighted: ${row && row.line}`);
    expect(row !== null && row.marked && row.margin !== '', `${name}: line ${line} of finding ${i + 1} is not marked`);
    expect(row !== null && row.title.split('\n').includes(shown.rows[i].replace(/\n$/, '')) || shown.rows[i].endsWith('\n'),
      `${name}: hovering line ${line} does not show finding ${i + 1}`);
    expect(row !== null && row.inSight > 0 && row.underlines.some((c) => c.includes(`u-${severity}`) || c.includes('u-error')),
      `${name}: the range of finding ${i + 1} (lines ${[...places[i]]}) is not underlined as ${severity}: ${row && JSON.stringify(row.underlines)}`);
  }
  // Marked lines are those the findings name, and only those (in sight).
  const marked = await page.evaluate(() => [...document.querySelectorAll('#file-view .row.marked')].map((r) => Number(r.dataset.line)));
  const named = new Set(shown.rows.map(namedLine));
  for (const line of marked) expect(named.has(line), `${name}: line ${line} is marked but no finding names it`);
  return shown;
}

async function keyboardAndFilters(page, rows) {
  // Arrow keys move through the findings and follow with the file view.
  await page.focus('#findings li:first-child .finding-select');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  const third = await page.evaluate(() => ({
    selected: document.activeElement.dataset.index,
    line: Number(document.querySelector('#file-view .row.current').dataset.line),
  }));
  expect(third.selected === '2' && third.line === namedLine(rows[2]), `arrow keys: finding ${third.selected} selected, line ${third.line}`);
  // Tab from the finding reaches its path, then the file view.
  await page.keyboard.press('Tab');
  const onPath = await page.evaluate(() => document.activeElement.className);
  await page.keyboard.press('Tab');
  expect(onPath === 'finding-path' && await page.evaluate(() => document.activeElement.id) === 'file-view',
    `Tab does not lead from the finding to its path (${onPath}), then to the file view`);
  // Without warnings, the errors are left, in their order.
  await page.uncheck('#show-warnings');
  const errors = await page.evaluate(() => [...document.querySelectorAll('#findings .finding')].filter((r) => !r.hidden).map((r) => r.querySelector('.finding-text').textContent));
  expect(JSON.stringify(errors) === JSON.stringify(rows.filter((r) => r.startsWith('Error: '))), `the errors filter shows ${JSON.stringify(errors)}`);
  // Both off: the list says that nothing is shown.
  await page.uncheck('#show-errors');
  const none = await page.evaluate(() => [...document.querySelectorAll('#findings li')].map((r) => r.textContent));
  expect(none.length === 1 && /nothing is shown/.test(none[0]), `with both filters off, the list holds ${JSON.stringify(none)}`);
  await page.check('#show-errors');
  await page.check('#show-warnings');
}

// The reference lists every key of the description; the search narrows it;
// a finding's path opens the entry of its key, or of the nearest known
// dictionary for a key that is unknown.
async function keyReference(page) {
  const want = schemaFacts();
  const listed = await page.evaluate(() => [...document.querySelectorAll('#keyref .key')].map((e) => ({
    path: e.querySelector('.key-path').textContent, type: e.querySelector('.key-type').textContent })));
  const names = listed.map((e) => e.path.slice(e.path.lastIndexOf('/') + 1)).sort();
  expect(JSON.stringify(names) === JSON.stringify(want.names), `the key reference lists ${names.length} keys, the description ${want.names.length}`);
  expect(new Set(listed.map((e) => e.path)).size === listed.length, 'the key reference lists a path twice');
  // 64-bit limits exactly as the description writes them.
  const shownLimits = new Set(listed.flatMap((e) => [...e.type.matchAll(/-?\d+ to \d+/g)].map((m) => m[0])));
  for (const limits of shownLimits) expect(want.limits.has(limits), `the key reference shows the limits ${limits}, which the description has not`);
  expect(shownLimits.has('0 to 18446744073709551615'), 'no key of the reference shows the uint64 limits exactly');
  await page.fill('#keyref-search', 'BiosReleaseDate');
  const found = await page.evaluate(() => [...document.querySelectorAll('#keyref .key')].filter((r) => !r.hidden).map((r) => r.dataset.path));
  expect(JSON.stringify(found) === JSON.stringify(['/SMBIOS/BiosReleaseDate']), `searching BiosReleaseDate finds ${JSON.stringify(found)}`);
  const opened = [
    ['/Boot/CustomLogo', '/Boot/CustomLogo', 'words: Apple, Alternate, Theme'],
    ['/SMBIOS/Memory/Modules[1]/Type', '/SMBIOS/Memory/Modules[]/Type', 'words: DDR, DDR2, DDR3, DDR4'],
    ['/SMBIOS/BiosRelaseDate', '/SMBIOS', 'dictionary'],
    ['/CPU/QPI', '/CPU/QPI', 'uint16, 0 to 65535'],
  ];
  for (const [findingPath, entry, detail] of opened) {
    const link = page.locator('#findings button.finding-path', { hasText: findingPath }).first();
    await link.click();
    const current = await page.evaluate(() => {
      const row = document.querySelector('#keyref .key.current');
      return row && { path: row.dataset.path, text: row.textContent, hidden: row.hidden };
    });
    expect(current !== null && current.path === entry && !current.hidden && current.text.includes(detail),
      `the path ${findingPath} opens ${JSON.stringify(current)}, not ${entry} with "${detail}"`);
  }
  // Selecting a finding with the keys opens its key too (the third names /Boot/CustomLogo).
  await page.focus('#findings li:first-child .finding-select');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  const byKeys = await page.evaluate(() => document.querySelector('#keyref .key.current').dataset.path);
  expect(byKeys === '/Boot/CustomLogo', `the third finding, selected with the keys, opens ${byKeys}`);
}

// Waits for the report a click or a key makes.
async function nextReport(page, act) {
  const before = await page.evaluate(() => Number(document.body.dataset.shown || 0));
  await act();
  await page.waitForFunction((n) => Number(document.body.dataset.shown || 0) > n, before, { timeout: 60000 });
}

// "Download the fixed file": its name and bytes.
async function downloadFixed(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-fixed')]);
  const stream = await download.createReadStream();
  const chunks = [];
  for await (const chunk of stream) chunks.push(chunk);
  return { name: download.suggestedFilename(), bytes: Buffer.concat(chunks) };
}

// The example's one sure fix, made from the keyboard (Tab from the finding
// chosen to its path, then to its button): the finding goes, the list and the file
// view are those of the fixed file, and the file downloaded is what
// ordalint-each --fix writes.
async function exampleFix(page, testCase, { axe = true } = {}) {
  const { name, bytes } = testCase;
  const buttons = await page.evaluate(() => [...document.querySelectorAll('#findings .finding-fix')].map((b) => ({
    row: b.parentNode.querySelector('.finding-text').textContent, tabIndex: b.tabIndex })));
  const fixed = "Warning: Unknown key '/SMBIOS/BiosRelaseDate:963'. Skipped.";
  expect(buttons.length === 1 && buttons[0].row === fixed, `${name}: "Apply fix" stands on ${JSON.stringify(buttons)}`);
  // Its accessible name says which fix it makes.
  const named = page.getByRole('button', { name: "Apply fix: did you mean 'BiosReleaseDate'?", exact: true });
  expect(await named.count() === 1, `${name}: no button is named "Apply fix: did you mean 'BiosReleaseDate'?"`);
  const rows = await page.evaluate(() => [...document.querySelectorAll('#findings .finding-text')].map((e) => e.textContent));
  const at = rows.indexOf(fixed);
  await page.click(`#findings li:nth-child(${at + 1}) .finding-select`);
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  const focused = await page.evaluate(() => document.activeElement.className);
  expect(focused === 'finding-fix', `${name}: Tab from the finding and its path reaches ${focused}, not its fix`);
  await nextReport(page, () => page.keyboard.press('Enter'));
  const want = cliFixed(name, bytes);
  const wantRows = utf8.decode(runOrdalint(name, want).out).split('\n').filter((line) => line !== '');
  const after = await page.evaluate(() => ({
    rows: [...document.querySelectorAll('#findings .finding-text')].map((e) => e.textContent),
    line: [...document.querySelectorAll('#file-view .row')].map((r) => r.textContent).find((t) => t.includes('BiosRel')),
    state: document.getElementById('fix-state').textContent,
    focused: document.activeElement.className,
    downloadShown: !document.getElementById('download-fixed').hidden,
  }));
  expect(JSON.stringify(after.rows) === JSON.stringify(wantRows), `${name}: after the fix the page lists\n${after.rows.join('\n')}\nnot ordalint's output on the fixed file\n${wantRows.join('\n')}`);
  expect(after.line !== undefined && after.line.includes('<key>BiosReleaseDate</key>'), `${name}: after the fix the file view shows ${after.line}`);
  expect(after.state === 'Fix made: line 963 now has BiosReleaseDate. 1 fix made on this page: download the fixed file to keep it.', `${name}: after the fix the page says: ${after.state}`);
  expect(after.focused === 'finding-select' && after.downloadShown, `${name}: after the fix the focus is on ${after.focused}, the download button shown: ${after.downloadShown}`);
  if (axe) await accessibility(page, 'after a fix');
  const file = await downloadFixed(page);
  expect(file.name === name && file.bytes.equals(want), `${name}: the fixed file downloaded (${file.name}, ${file.bytes.length} bytes) is not what ordalint-each --fix writes (${want.length} bytes)`);
}

// Four fixes in a row, each on the text the one before left, the first
// button each time: the download is what ordalint-each --fix writes. Then a
// fix the engine refuses (it would add a finding): its button goes, and the
// file stays as it is.
async function fixesInARow(page) {
  const name = 'four_fixes.plist';
  const bytes = fs.readFileSync(path.join(__dirname, 'cases', name));
  await checkOnPage(page, name, bytes);
  let made = 0;
  while (made < 10 && await page.locator('#findings .finding-fix').count() > 0) {
    await nextReport(page, () => page.click('#findings .finding-fix >> nth=0'));
    made++;
  }
  const state = await page.evaluate(() => document.getElementById('fix-state').textContent);
  expect(made === 4 && /4 fixes made on this page/.test(state), `${name}: ${made} fixes made; the page says: ${state}`);
  const file = await downloadFixed(page);
  const want = cliFixed(name, bytes);
  expect(file.name === name && file.bytes.equals(want), `${name}: after ${made} fixes the file downloaded is not what ordalint-each --fix writes\n--- ordalint-each --fix\n${want.toString('latin1')}+++ page\n${file.bytes.toString('latin1')}`);

  const refused = 'boot_customlogo.plist';
  await checkOnPage(page, refused, fs.readFileSync(path.join(__dirname, '..', 'e2e', refused)));
  const shown = await page.evaluate(() => Number(document.body.dataset.shown));
  await page.click('#findings .finding-fix >> nth=0');
  await page.waitForFunction(() => document.getElementById('fix-state').textContent !== '', null, { timeout: 60000 });
  const after = await page.evaluate(() => ({
    shown: Number(document.body.dataset.shown),
    buttons: document.querySelectorAll('#findings .finding-fix').length,
    state: document.getElementById('fix-state').textContent,
    downloadShown: !document.getElementById('download-fixed').hidden,
    focused: document.activeElement.className,
  }));
  expect(after.shown === shown && after.buttons === 0 && !after.downloadShown && after.focused === 'finding-select'
    && after.state === 'The fix was not made: the file would have findings it has not.', `${refused}: a refused fix leaves ${JSON.stringify(after)}`);
}

// A file above 1 MB shows the progress bar with its cancel button; cancelled
// as soon as it shows, the file's report never comes, and the next check
// works (on a new worker, built without a request).
async function progressAndCancel(page, bytes) {
  const before = await page.evaluate(() => {
    window.__cancelled = false;
    const busy = document.getElementById('busy');
    new MutationObserver((_, observer) => {
      if (busy.hidden) return;
      observer.disconnect();
      const state = document.getElementById('engine-state');
      window.__stateWhileBusy = state.hidden ? '' : state.textContent;
      document.getElementById('cancel').click();
      window.__cancelled = true;
    }).observe(busy, { attributes: true });
    return Number(document.body.dataset.shown);
  });
  await page.setInputFiles('#picker', { name: 'cancelled.plist', mimeType: 'application/xml', buffer: bytes });
  await page.waitForFunction(() => window.__cancelled, null, { timeout: 30000 });
  await page.waitForTimeout(1500);
  const after = await page.evaluate(() => ({
    shown: Number(document.body.dataset.shown),
    busy: !document.getElementById('busy').hidden,
    state: document.getElementById('engine-state').textContent,
    whileBusy: window.__stateWhileBusy,
  }));
  expect(after.whileBusy === '', `while the file was read, the state line said: ${after.whileBusy}`);
  expect(after.shown === before && !after.busy && after.state === 'Cancelled.',
    `cancel: ${JSON.stringify(after)} (reports shown before: ${before})`);
  const clean = fs.readFileSync(path.join(examplesDir, 'config.plist'));
  await checkOnPage(page, 'config.plist', clean);
  const summary = await page.evaluate(() => document.getElementById('summary').textContent);
  expect(`${summary}\n` === congratulation, `after a cancel, the clean example shows: ${summary}`);
}

// axe-core on the page as it stands, at both widths and in both schemes;
// the page is left at 1280 px in the light scheme.
async function accessibility(page, state) {
  for (const scheme of ['light', 'dark']) {
    for (const width of [1280, 375]) {
      await page.emulateMedia({ colorScheme: scheme });
      await page.setViewportSize({ width, height: 860 });
      // Every rule axe runs by default, and the size of targets (WCAG 2.2).
      const results = await new AxeBuilder({ page })
        .options({ resultTypes: ['violations'], rules: { 'target-size': { enabled: true } } })
        .analyze();
      for (const v of results.violations) {
        expect(false, `axe, ${state}, ${width} px, ${scheme}: ${v.id}: ${v.help}: ${v.nodes.slice(0, 4).map((n) => n.target.join(' ')).join('; ')}`);
      }
      // The drop zone says "or paste its text below": so it is, at each width.
      const below = await page.evaluate(() => document.getElementById('paste-box').getBoundingClientRect().top
        >= document.getElementById('drop').getBoundingClientRect().bottom);
      expect(below, `at ${width} px, the paste box is not below the drop zone`);
    }
  }
  await page.emulateMedia({ colorScheme: 'light' });
  await page.setViewportSize({ width: 1280, height: 860 });
}

// On a phone the panes stand one above the other: a finding chosen brings its
// line into the window, and a path its entry of the key reference.
async function phone(page) {
  await page.setViewportSize({ width: 375, height: 700 });
  const inWindow = (selector) => page.evaluate((s) => {
    const box = document.querySelector(s).getBoundingClientRect();
    return box.top >= 0 && box.bottom <= window.innerHeight;
  }, selector);
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.click('#findings li:nth-child(2) .finding-select');
  expect(await inWindow('#file-view .row.current'), 'at 375 px, the line of the finding chosen is not in the window');
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.click('#findings li:nth-child(3) button.finding-path');
  expect(await inWindow('#keyref .key.current'), 'at 375 px, the path clicked does not bring its key into the window');
  await page.setViewportSize({ width: 1280, height: 860 });
}

// A file without findings: no list, and the file view no taller than the file.
async function cleanLayout(page) {
  const layout = await page.evaluate(() => ({
    list: getComputedStyle(document.getElementById('findings-box')).display,
    view: document.getElementById('file-box').getBoundingClientRect().height,
    file: document.querySelector('#file-view .spacer').getBoundingClientRect().height,
    window: window.innerHeight,
  }));
  expect(layout.list === 'none' && layout.view <= Math.min(layout.file, layout.window) + 30,
    `a clean file leaves an empty pane: ${JSON.stringify(layout)}`);
}

// ordalint.html from a file:// address: the engine loads from the page
// itself, and the examples, broken markup and HTML in a file show as on the
// served page, with no request after load.
async function oneFile(context, siteDir) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(`file://${path.join(siteDir, 'ordalint.html')}`);
  await page.waitForFunction(() => document.body.dataset.engine, null, { timeout: 60000 });
  expect(await page.evaluate(() => document.body.dataset.engine) === 'ready', 'ordalint.html: the engine did not load from file://');
  const late = [];
  page.on('request', (r) => {
    if (!/^(blob|data):/.test(r.url())) late.push(r.url());
  });
  for (const name of ['config.plist', 'config-with-findings.plist', 'broken.plist', 'html.plist']) {
    const testCase = cases.find((c) => c.name === name);
    const shown = await checkCase(page, testCase, { copy: false });
    console.log(`ordalint.html from file://, ${name}: ${shown.rows.length} findings`);
    if (testCase.html) await noHtmlRan(page);
    if (name === 'config-with-findings.plist') await exampleFix(page, testCase, { axe: false });
  }
  expect(late.length === 0, `ordalint.html: requests after load: ${late.join(', ')}`);
  expect(errors.length === 0, `ordalint.html: errors on the page: ${errors.join('; ')}`);
  const policy = await page.evaluate(() => document.querySelector('meta[http-equiv="Content-Security-Policy"]').content);
  expect(!/unsafe-inline/.test(policy) && /'sha256-/.test(policy), `ordalint.html's policy: ${policy}`);
  await page.close();
}

async function noHtmlRan(page) {
  const html = await page.evaluate(() => ({
    ran: window.__ran,
    elements: document.querySelectorAll('#result img, #result script, #result b').length,
    line: [...document.querySelectorAll('#file-view .row .code')].map((c) => c.textContent).find((t) => t.startsWith('<key><img')),
  }));
  expect(html.ran === undefined, `HTML in the file ran: window.__ran = ${html.ran}`);
  expect(html.elements === 0, `HTML in the file became ${html.elements} elements`);
  expect(html.line === '<key><img src=x onerror="window.__ran=1"></key>', `the file view shows ${html.line} for the line with <img`);
}

async function main() {
  const server = await serve(siteDir);
  const browser = await launch(playwright, chromium);
  try {
    await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url.replace(/\/$/, '') });
    const page = await browser.context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(server.url);
    await page.waitForFunction(() => document.body.dataset.engine, null, { timeout: 60000 });
    expect(await page.evaluate(() => document.body.dataset.engine) === 'ready', 'the engine did not load');
    await accessibility(page, 'empty');
    const loaded = server.requests.length;
    const late = [];
    page.on('request', (r) => {
      if (!/^(blob|data):/.test(r.url())) late.push(r.url());
    });

    for (const testCase of cases) {
      const started = Date.now();
      const shown = await checkCase(page, testCase);
      console.log(`${testCase.name}: ${shown.rows.length} findings on the page, ${Date.now() - started} ms`);
      if (testCase.name === 'config.plist') await cleanLayout(page);
      if (testCase.name === 'config-with-findings.plist') {
        await keyboardAndFilters(page, shown.rows);
        await keyReference(page);
        await phone(page);
        await page.click('#findings li:nth-child(4) .finding-select');
        // The "Apply fix" button in sight, so that its colours are checked too.
        await page.locator('#findings .finding-fix').first().scrollIntoViewIfNeeded();
        await accessibility(page, 'with findings');
      }
      if (testCase.html) await noHtmlRan(page);
      if (testCase.screenshot) {
        await page.click('#findings li:nth-child(4) .finding-select');
        await page.evaluate(() => window.scrollTo(0, 0));
        await page.screenshot({ path: screenshotPath });
      }
      if (testCase.name === 'config-with-findings.plist') await exampleFix(page, testCase);
    }
    await fixesInARow(page);
    await progressAndCancel(page, cases.find((c) => c.name === 'large.plist').bytes);
    expect(late.length === 0 && server.requests.length === loaded, `requests after load: ${late.concat(server.requests.slice(loaded)).join(', ')}`);
    expect(errors.length === 0, `errors on the page: ${errors.join('; ')}`);
    // Chromium runs no module from a file:// address: the page still says
    // what to do instead of staying blank.
    const local = await browser.context.newPage();
    await local.goto(`file://${path.join(siteDir, 'index.html')}`);
    await local.waitForTimeout(500);
    const state = await local.evaluate(() => document.getElementById('engine-state').textContent);
    expect(/serve the folder with any web server/.test(state), `from file://, the page says: ${state}`);
    await local.close();
    await oneFile(browser.context, siteDir);
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`${cases.length} files, ${failures} failures`);
  process.exit(failures ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
