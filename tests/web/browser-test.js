// The page in headless Chromium, as a person uses it: a file opened in the
// editor must show ordalint's findings, line for line, byte for byte
// (decoded as UTF-8, as a terminal shows it), as the editor's diagnostics
// (count, text and line) and in the findings list; a file that is not UTF-8
// reads as text, with the findings of its bytes. Typing a wrong key adds its
// warning on that line and deleting it takes it away; completion offers the
// keys a dictionary lacks; the hover says a key's type and section; a quick
// fix, and "Fix all", change the text as ordalint-each --fix does; Save
// downloads exactly the editor's text with the file's line breaks; Redact
// gives ordalint-each --redact's text and a copied link opens the same text.
// Two files dropped at once, or one compared with the file open, show what
// ordalint-each --compare prints of them.
// HTML in a file is shown as text and runs nothing, nothing is fetched after
// the page has loaded, and the served page's policy allows no blob: script.
// axe-core finds nothing to report, empty and with a file, at 1280 and 375 px,
// in both schemes; at 375 px the editor has the width, inside the window,
// with no horizontal scroll. ordalint.html, the one-file page, does the same
// from a file:// address, edits included. Saves a screenshot of the example
// with a diagnostic's tooltip open.
//   node browser-test.js SITE_DIR ORDALINT EXAMPLES_DIR SCREENSHOT.png
// Exit status 77 (skipped) when Chromium or playwright-core is missing.
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require('./server.js');
const { findChromium, launch, openOnPage, nextFindings } = require('./browser.js');

const [siteDir, ordalint, examplesDir, screenshotPath] = process.argv.slice(2).map((p) => path.resolve(p));
const utf8 = new TextDecoder('utf-8', { ignoreBOM: true });
const congratulation = 'Your plist looks so wonderful. Well done!';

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
const exampleWithFindings = fs.readFileSync(path.join(examplesDir, 'config-with-findings.plist'));

// About 5 MB: silent comment keys around a few unknown keys, then the
// example with findings, so that the findings lie far down the file.
function largeFile() {
  const body = exampleWithFindings.toString('latin1');
  const parts = [header, '<dict>\n'];
  let size = 0;
  for (let i = 0; size < 5 * 1024 * 1024; i++) {
    const line = i % 9000 === 4500
      ? `<key>Unknown${i}</key><string>x</string>\n`
      : `<key>#Pad${i}</key><string>padding padding padding padding padding</string>\n`;
    parts.push(line);
    size += line.length;
  }
  parts.push(body.slice(body.indexOf('<dict>') + '<dict>'.length));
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

const smallBoot = `${header}<dict>\n<key>Boot</key>\n<dict>\n<key>Timeout</key>\n<integer>5</integer>\n\n</dict>\n</dict>\n</plist>\n`;
const utf16 = (text) => Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(text, 'utf16le')]);

const cases = [
  { name: 'config.plist', bytes: fs.readFileSync(path.join(examplesDir, 'config.plist')) },
  { name: 'config-with-findings.plist', bytes: exampleWithFindings },
  { name: 'broken.plist', bytes: Buffer.from(`${header}<dict>\n<key>Boot</key>\n<dict>\n<key>Timeout</key>\n<integer>5</integr>\n</dict>\n</dict>\n</plist>\n`) },
  { name: 'bom.plist', bytes: Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), fs.readFileSync(path.join(examplesDir, 'config.plist'))]) },
  { name: 'crlf.plist', bytes: Buffer.from(exampleWithFindings.toString('latin1').replace(/\n/g, '\r\n'), 'latin1') },
  { name: 'large.plist', bytes: largeFile() },
  { name: 'html.plist', bytes: htmlFile, html: true },
  { name: 'empty.plist', bytes: Buffer.alloc(0) },
  { name: 'nul.plist', bytes: Buffer.from(`${header}<dict>\n<key>Boot</key>\n<dict>\0<key>Timeout</key></dict>\n</dict>\n</plist>\n`, 'latin1') },
  { name: 'binary.plist', bytes: Buffer.from(Array.from({ length: 4096 }, (_, i) => (i * 2654435761) >>> 24)), notUtf8: 'Latin-1' },
  // More findings than the list holds: the first 5000 rows, then a count.
  { name: 'many.plist', listed: 5000, bytes: Buffer.from(`${header}<dict>\n${Array.from({ length: 6000 }, (_, i) => `<key>Unknown${i}</key><true/>\n`).join('')}</dict>\n</plist>\n`) },
  { name: 'latin1.plist', notUtf8: 'Latin-1', bytes: Buffer.from(`${header}<dict>\n<key>Bo\xeete</key>\n<string>caf\xe9</string>\n<key>ACPI</key>\n<dict>\n<key>\xe9\xe8\xe2\x80</key>\n<true/>\n</dict>\n</dict>\n</plist>\n`, 'latin1') },
  { name: 'utf16.plist', notUtf8: 'UTF-16', readable: '<key>Caf\u00e9</key>', bytes: utf16(`${header}<dict>\r\n<key>Caf\u00e9</key>\r\n<true/>\r\n</dict>\r\n</plist>\r\n`) },
];

const ordalintEach = path.join(path.dirname(ordalint), 'ordalint-each');

function inFolder(name, bytes, run) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ordalint-web-'));
  try {
    fs.writeFileSync(path.join(dir, name), bytes);
    return run(dir);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// ordalint's findings: its lines (without the line feeds, as the page
// shows them) and the line of each, from ordalint-each's JSON report.
function cliFindings(name, bytes) {
  return inFolder(name, bytes, (dir) => {
    const out = spawnSync(ordalint, [name], { cwd: dir, maxBuffer: 1 << 28 }).stdout;
    const json = spawnSync(ordalintEach, ['--format', 'json', '-j', '1', name], { cwd: dir, maxBuffer: 1 << 28 }).stdout;
    const text = utf8.decode(out);
    const lines = text.split('\n').filter((line) => line !== '' && line !== congratulation);
    // A finding's place, where the report gives one (a stop of the read:
    // where it stopped), else its line.
    const places = JSON.parse(json.toString('utf8'))[0].findings.map((f) => (f.place ? f.place.start.line : f.line));
    return { text, lines, places };
  });
}

// The file as ordalint-each --fix, or --redact, leaves it.
function cliFixed(name, bytes) {
  return inFolder(name, bytes, (dir) => {
    spawnSync(ordalintEach, ['--fix', '--no-config', name], { cwd: dir });
    return fs.readFileSync(path.join(dir, name));
  });
}

function cliRedacted(name, bytes) {
  return inFolder(name, bytes, (dir) => spawnSync(ordalintEach, ['--redact', name], { cwd: dir }).stdout);
}

// What ordalint-each --compare prints of two files, [name, bytes] each, put
// at their names (old/ and new/ folders, for two of one name).
function cliCompared(older, newer) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ordalint-web-'));
  try {
    for (const [name, bytes] of [older, newer]) {
      fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
      fs.writeFileSync(path.join(dir, name), bytes);
    }
    return spawnSync(ordalintEach, ['--compare', older[0], newer[0]], { cwd: dir }).stdout.toString('utf8');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The keys of a dictionary's table, from ordalint-each --schema.
function schemaKeys(dictPath) {
  const schema = JSON.parse(spawnSync(ordalintEach, ['--schema']).stdout.toString('utf8'));
  let node = schema.root;
  for (const step of dictPath.split('/').filter((s) => s)) node = node.keys.find((k) => k.name === step).value;
  return node.keys.map((k) => k.name);
}

let failures = 0;
function expect(ok, what) {
  if (!ok) {
    failures++;
    console.log(`FAIL: ${what}`);
  }
}

// What the page shows: the list's rows, the editor's errors and warnings
// (text, line, quick fixes), the summary, and the editor's text.
function shown(page) {
  return page.evaluate(() => {
    const { editor } = window.ordalintPage;
    return {
      rows: [...document.querySelectorAll('#findings .finding-text')].map((e) => e.textContent),
      diagnostics: editor.shownDiagnostics().filter((d) => d.severity === 'error' || d.severity === 'warning')
        .map((d) => ({ text: `${d.severity === 'error' ? 'Error' : 'Warning'}: ${d.message}`, line: editor.lineOf(d.from), actions: d.actions })),
      summary: document.getElementById('summary').textContent,
      readState: document.getElementById('read-state').textContent,
      notice: document.getElementById('notice').hidden ? '' : document.getElementById('notice').textContent,
      text: editor.text(),
    };
  });
}

async function checkCase(page, testCase) {
  const { name, bytes } = testCase;
  const cli = cliFindings(name, bytes);
  await openOnPage(page, name, bytes);
  const seen = await shown(page);
  const listed = testCase.listed ? cli.lines.slice(0, testCase.listed) : cli.lines;
  expect(JSON.stringify(seen.rows) === JSON.stringify(listed),
    `${name}: the findings list is not ordalint's output\n--- ordalint\n${listed.slice(0, 40).join('\n')}\n+++ page\n${seen.rows.slice(0, 40).join('\n')}`);
  expect(JSON.stringify(seen.diagnostics.map((d) => d.text)) === JSON.stringify(cli.lines),
    `${name}: the editor's diagnostics are not ordalint's lines\n--- ordalint\n${cli.lines.slice(0, 40).join('\n')}\n+++ editor\n${seen.diagnostics.slice(0, 40).map((d) => d.text).join('\n')}`);
  const lines = seen.diagnostics.map((d) => d.line);
  const wantLines = cli.places.map((line) => Math.max(line, 1));
  expect(JSON.stringify(lines) === JSON.stringify(wantLines), `${name}: the diagnostics stand on lines ${lines.slice(0, 30)}, the findings name ${wantLines.slice(0, 30)}`);
  if (testCase.listed) {
    const more = await page.evaluate(() => document.querySelector('#findings .more').textContent);
    expect(more.startsWith(`${cli.lines.length - testCase.listed} more findings`), `${name}: the list ends with: ${more}`);
  }
  if (cli.lines.length === 0) expect(`${seen.summary}\n` === cli.text && cli.text === `${congratulation}\n`, `${name}: a clean file shows ${seen.summary}`);
  if (testCase.notUtf8) {
    expect(seen.notice.includes(`decoded from ${testCase.notUtf8}`) && seen.notice.includes('reads the file\'s bytes as they are')
      && seen.notice.includes('Saving writes UTF-8'), `${name}: the notice says: ${seen.notice}`);
  }
  if (testCase.readable) expect(seen.text.includes(testCase.readable) && !seen.text.includes('\0'), `${name}: the editor shows ${JSON.stringify(seen.text.slice(0, 200))}`);
  return seen;
}

// Downloads what clicking the selector (or pressing keys) saves.
async function downloaded(page, act) {
  const [download] = await Promise.all([page.waitForEvent('download'), act()]);
  const file = await download.path();
  return { name: download.suggestedFilename(), bytes: fs.readFileSync(file) };
}

// Save writes the editor's text with the file's line breaks: the file as it
// came when it is unchanged, from the button and from Ctrl-S.
async function saving(page) {
  for (const name of ['config-with-findings.plist', 'bom.plist', 'crlf.plist']) {
    const testCase = cases.find((c) => c.name === name);
    await openOnPage(page, testCase.name, testCase.bytes);
    const file = await downloaded(page, () => page.click('#save'));
    expect(file.name === testCase.name && file.bytes.equals(testCase.bytes), `${testCase.name}: Save downloads ${file.name}, ${file.bytes.length} bytes, not the file as it came (${testCase.bytes.length} bytes)`);
  }
  // An edit of the last, whose lines end in CR LF, then Ctrl-S in the
  // editor: the bytes are the editor's text, with CR LF.
  await page.locator('.cm-content').click();
  await page.keyboard.press('Control+Home');
  await page.keyboard.type('<!-- edited -->');
  const file = await downloaded(page, () => page.keyboard.press('Control+s'));
  const text = await page.evaluate(() => window.ordalintPage.editor.text());
  const want = Buffer.from(text.replace(/\n/g, '\r\n'), 'utf8');
  expect(file.name === 'crlf.plist' && file.bytes.equals(want) && text.startsWith('<!-- edited --><?xml'),
    `Ctrl-S downloads ${file.name}, ${file.bytes.length} bytes, not the editor's text with CR LF (${want.length} bytes)`);
}

// Types a wrong key into /Boot: its warning appears on that line; deleting
// it takes the warning away again.
async function typing(page) {
  await openOnPage(page, 'config.plist', Buffer.from(smallBoot));
  const before = await shown(page);
  expect(before.diagnostics.length === 0, `the small Boot has findings: ${JSON.stringify(before.diagnostics)}`);
  const blank = smallBoot.split('\n').indexOf('') + 1;
  await page.evaluate((line) => window.ordalintPage.editor.moveTo(window.ordalintPage.editor.view.state.doc.line(line).from), blank);
  await page.locator('.cm-content').focus();
  await nextFindings(page, () => page.keyboard.type('<key>Timout2</key><true/>'));
  const typed = await shown(page);
  const want = `Warning: Unknown key '/Boot/Timout2:${blank}'. Skipped.`;
  expect(typed.diagnostics.length === 1 && typed.diagnostics[0].text === want && typed.diagnostics[0].line === blank,
    `after typing a wrong key on line ${blank}: ${JSON.stringify(typed.diagnostics)}`);
  await nextFindings(page, async () => {
    await page.keyboard.press('Shift+Home');
    await page.keyboard.press('Backspace');
  });
  const deleted = await shown(page);
  expect(deleted.diagnostics.length === 0 && deleted.text === smallBoot, `after deleting it: ${JSON.stringify(deleted.diagnostics)}`);
}

// "<key>" and the start of a key on an empty line of /Boot: the list offers
// the keys /Boot lacks, those that match, and no other.
async function completion(page) {
  await openOnPage(page, 'config.plist', Buffer.from(smallBoot));
  const blank = smallBoot.split('\n').indexOf('') + 1;
  await page.evaluate((line) => window.ordalintPage.editor.moveTo(window.ordalintPage.editor.view.state.doc.line(line).from), blank);
  await page.locator('.cm-content').focus();
  await page.keyboard.type('<key>Ti');
  await page.locator('.cm-tooltip-autocomplete li').first().waitFor({ timeout: 20000 });
  const offered = await page.evaluate(() => [...document.querySelector('#editor').shadowRoot.querySelectorAll('.cm-tooltip-autocomplete li .cm-completionLabel')].map((e) => e.textContent));
  const missing = schemaKeys('/Boot').filter((k) => k !== 'Timeout');
  const wanted = missing.filter((k) => k.toLowerCase().startsWith('ti'));
  expect(offered.length > 0 && offered.every((k) => missing.includes(k)) && wanted.every((k) => offered.includes(k)) && !offered.includes('Timeout'),
    `completion after <key>Ti offers ${JSON.stringify(offered)}; /Boot lacks ${JSON.stringify(wanted)} of those`);
  await page.keyboard.press('Escape');
}

// The hover on a key: its type and its section.
async function hover(page) {
  await openOnPage(page, 'config.plist', Buffer.from(smallBoot));
  const box = await page.locator('.cm-line', { hasText: '<key>Timeout</key>' }).boundingBox();
  await page.mouse.move(box.x + 60, box.y + box.height / 2);
  const tooltip = page.locator('.cm-lsp-hover-tooltip');
  await tooltip.waitFor({ timeout: 20000 });
  const text = await tooltip.textContent();
  expect(/\/Boot\/Timeout/.test(text) && /Type: integer/.test(text) && /A known key of \/Boot/.test(text), `the hover on Timeout says: ${text}`);
  await page.mouse.move(0, 0);
  await tooltip.waitFor({ state: 'detached', timeout: 20000 });
  // From the keyboard: Ctrl-K on the key, Escape closes it.
  const line = smallBoot.split('\n').indexOf('<key>Timeout</key>') + 1;
  await page.evaluate((n) => window.ordalintPage.editor.moveTo(window.ordalintPage.editor.view.state.doc.line(n).from + 7), line);
  await page.locator('.cm-content').focus();
  await page.keyboard.press('Control+k');
  await tooltip.waitFor({ timeout: 20000 });
  const keyed = await tooltip.textContent();
  expect(keyed === text, `Ctrl-K on Timeout says: ${keyed}`);
  await page.keyboard.press('Escape');
  await tooltip.waitFor({ state: 'detached', timeout: 20000 });
}

// The quick fix of the example's one sure fix, from its diagnostic's
// tooltip: the text is what ordalint-each --fix writes, and the finding goes.
// Then from the findings list, by the keyboard, on another file; and "Fix
// all" on four fixes: ordalint-each --fix's text again.
async function fixes(page, { screenshot = false } = {}) {
  const name = 'config-with-findings.plist';
  await openOnPage(page, name, exampleWithFindings);
  await page.locator('#findings .finding-fix').first().waitFor({ timeout: 20000 });
  const row = "Warning: Unknown key '/SMBIOS/BiosRelaseDate:963'. Skipped.";
  const fixable = await page.evaluate(() => [...document.querySelectorAll('#findings .finding-fix')].map((b) => b.parentNode.querySelector('.finding-text').textContent));
  expect(JSON.stringify(fixable) === JSON.stringify([row]), `"Apply fix" stands on ${JSON.stringify(fixable)}`);
  // The finding chosen in the list: the cursor moves there.
  await page.click(`#findings .finding-select:has-text("BiosRelaseDate")`);
  const cursorLine = await page.evaluate(() => window.ordalintPage.editor.lineOf(window.ordalintPage.editor.view.state.selection.main.head));
  expect(cursorLine === 963, `a click on the finding of line 963 puts the cursor on line ${cursorLine}`);
  const underline = page.locator('.cm-lintRange-warning', { hasText: 'BiosRelaseDate' });
  await underline.hover();
  const tooltip = page.locator('.cm-tooltip-lint');
  await tooltip.waitFor({ timeout: 20000 });
  const said = await tooltip.textContent();
  expect(said.includes("Unknown key '/SMBIOS/BiosRelaseDate:963'. Skipped.") && said.includes("hint: did you mean 'BiosReleaseDate'?"), `the tooltip says: ${said}`);
  if (screenshot) await page.screenshot({ path: screenshotPath });
  await nextFindings(page, () => page.click('.cm-tooltip-lint .cm-diagnosticAction'));
  const after = await shown(page);
  const want = cliFixed(name, exampleWithFindings);
  expect(Buffer.from(after.text, 'utf8').equals(want), `the quick fix leaves a text that is not ordalint-each --fix's`);
  const wantLines = cliFindings(name, want).lines;
  expect(JSON.stringify(after.diagnostics.map((d) => d.text)) === JSON.stringify(wantLines) && !after.rows.includes(row),
    `after the quick fix the editor shows\n${after.diagnostics.map((d) => d.text).join('\n')}\nnot ordalint's lines of the fixed file`);

  // From the list, with the keyboard alone.
  const four = fs.readFileSync(path.join(__dirname, 'cases', 'four_fixes.plist'));
  await openOnPage(page, 'four_fixes.plist', four);
  await page.locator('#findings .finding-fix').first().waitFor({ timeout: 20000 });
  await page.focus('#findings .finding-select');
  let focused = '';
  for (let i = 0; i < 4 && focused !== 'finding-fix'; i++) {
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Tab');
    focused = await page.evaluate(() => document.activeElement.className);
  }
  expect(focused === 'finding-fix', `Tab from a finding reaches ${focused}, not its fix`);
  const textBefore = (await shown(page)).text;
  await nextFindings(page, () => page.keyboard.press('Enter'));
  const textAfter = (await shown(page)).text;
  expect(textAfter !== textBefore, '"Apply fix" from the keyboard changed nothing');

  await openOnPage(page, 'four_fixes.plist', four);
  await nextFindings(page, () => page.click('#fix-all'));
  const all = await shown(page);
  const wantAll = cliFixed('four_fixes.plist', four);
  expect(Buffer.from(all.text, 'utf8').equals(wantAll), `"Fix all" leaves\n${all.text}\nnot ordalint-each --fix's\n${wantAll.toString('utf8')}`);
  const state = await page.evaluate(() => document.getElementById('action-state').textContent);
  expect(/^4 fixes made/.test(state), `after "Fix all" the page says: ${state}`);
}

// Redact gives ordalint-each --redact's text; a link copied (redacted) opens
// that text in a new page, and one copied unredacted the text itself.
async function redactAndLink(page, context) {
  const name = 'identifying.plist';
  const bytes = fs.readFileSync(path.join(__dirname, '..', 'integration', 'fixtures', name));
  const want = cliRedacted(name, bytes);
  await openOnPage(page, name, bytes);
  await page.click('#copy-link');
  await page.waitForFunction(() => /copied/.test(document.getElementById('action-state').textContent), null, { timeout: 20000 });
  const link = await page.evaluate(() => navigator.clipboard.readText());
  expect(link.startsWith(page.url().replace(/#.*$/, '')) && /#name=identifying\.plist&text=/.test(link), `the link copied: ${link.slice(0, 120)}`);
  const other = await context.newPage();
  await other.goto(link);
  await other.waitForFunction(() => Number(document.body.dataset.shown || 0) > 0, null, { timeout: 60000 });
  const linked = await other.evaluate(() => ({ text: window.ordalintPage.editor.text(), name: document.getElementById('file-name').textContent }));
  expect(Buffer.from(linked.text, 'utf8').equals(want) && linked.name === name, `the redacted link opens ${linked.name}:\n${linked.text}`);
  await other.close();
  await page.uncheck('#link-redacted');
  await page.click('#copy-link');
  await page.waitForFunction(() => /A link to the text copied/.test(document.getElementById('action-state').textContent), null, { timeout: 20000 });
  const plain = await context.newPage();
  await plain.goto(await page.evaluate(() => navigator.clipboard.readText()));
  await plain.waitForFunction(() => Number(document.body.dataset.shown || 0) > 0, null, { timeout: 60000 });
  expect(Buffer.from(await plain.evaluate(() => window.ordalintPage.editor.text()), 'utf8').equals(bytes), 'the unredacted link does not open the text');
  await plain.close();
  await page.check('#link-redacted');
  await nextFindings(page, () => page.click('#redact'));
  const redacted = await shown(page);
  expect(Buffer.from(redacted.text, 'utf8').equals(want), `Redact leaves\n${redacted.text}\nnot ordalint-each --redact's`);
}

// axe-core on the page as it stands, at both widths and in both schemes; at
// 375 px the editor takes the width, inside the window, and the page does
// not scroll sideways. The page is left at 1280 px in the light scheme.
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
      const layout = await page.evaluate(() => {
        const editor = document.getElementById('editor').getBoundingClientRect();
        const side = document.getElementById('side').getBoundingClientRect();
        return {
          scrollWidth: document.documentElement.scrollWidth, width: window.innerWidth,
          editorLeft: editor.left, editorRight: editor.right, editorWidth: editor.width, sideTop: side.top, editorBottom: editor.bottom,
        };
      });
      expect(layout.scrollWidth <= layout.width, `${state}, ${width} px: the page scrolls sideways (${layout.scrollWidth} px wide)`);
      expect(layout.editorLeft >= 0 && layout.editorRight <= layout.width, `${state}, ${width} px: the editor is not inside the window: ${JSON.stringify(layout)}`);
      if (width === 375) {
        expect(layout.editorWidth >= layout.width - 40 && layout.sideTop >= layout.editorBottom,
          `${state}, 375 px: the editor has not the width, or the findings are not under it: ${JSON.stringify(layout)}`);
      }
    }
  }
  await page.emulateMedia({ colorScheme: 'light' });
  await page.setViewportSize({ width: 1280, height: 860 });
}

// At 375 px, a long line wraps in the editor: nothing is cut off.
async function phone(page) {
  await page.setViewportSize({ width: 375, height: 700 });
  await openOnPage(page, 'config-with-findings.plist', exampleWithFindings);
  const cut = await page.evaluate(() => {
    const root = document.getElementById('editor').shadowRoot;
    const scroller = root.querySelector('.cm-scroller');
    return { scrollWidth: scroller.scrollWidth, clientWidth: scroller.clientWidth };
  });
  expect(cut.scrollWidth <= cut.clientWidth + 1, `at 375 px the editor's lines are cut off: ${JSON.stringify(cut)}`);
  await page.setViewportSize({ width: 1280, height: 860 });
}

// A value the loader drops, as the server publishes it (Information, tagged
// Unnecessary, over the dropped range): faded in the editor, info in the
// gutter, listed as a note apart from the errors and warnings; axe stays
// clean with it on screen.
async function notes(page) {
  await openOnPage(page, 'config.plist', Buffer.from(smallBoot));
  const lines = smallBoot.split('\n');
  const at = lines.indexOf('<key>Timeout</key>');
  const range = { start: { line: at, character: 0 }, end: { line: at + 1, character: lines[at + 1].length } };
  const message = "Boot is dropped: its key 'Arguments' is missing.";
  await nextFindings(page, () => page.evaluate(({ range, message }) => {
    const { editor } = window.ordalintPage;
    editor.publish({ uri: editor.uri, version: null, diagnostics: [{ range, severity: 3, tags: [1], message }] });
  }, { range, message }));
  const seen = await page.evaluate(() => {
    const root = document.getElementById('editor').shadowRoot;
    const faded = [...root.querySelectorAll('.cm-dropped')];
    return {
      faded: faded.map((e) => e.textContent).join(''),
      fadedColour: faded.length ? getComputedStyle(faded[0]).color : '',
      mutedColour: getComputedStyle(document.getElementById('notes-title')).getPropertyValue('--muted').trim(),
      gutter: root.querySelectorAll('.cm-lint-marker-info').length,
      findings: [...document.querySelectorAll('#findings .finding-text')].map((e) => e.textContent),
      notes: [...document.querySelectorAll('#notes .finding-text')].map((e) => e.textContent),
      notesShown: document.getElementById('notes-box').checkVisibility(),
      summary: document.getElementById('summary').textContent,
    };
  });
  expect(seen.faded === '<key>Timeout</key><integer>5</integer>' && seen.gutter === 1,
    `a note is not faded over its range with an info marker: ${JSON.stringify(seen)}`);
  const muted = await page.evaluate((colour) => {
    const probe = document.createElement('span');
    probe.style.color = colour;
    document.body.append(probe);
    const value = getComputedStyle(probe).color;
    probe.remove();
    return value;
  }, seen.mutedColour);
  expect(seen.fadedColour === muted, `the dropped text is ${seen.fadedColour}, not the muted ${muted}`);
  expect(seen.findings.length === 0 && JSON.stringify(seen.notes) === JSON.stringify([`Note: ${message}`]) && seen.notesShown
    && seen.summary === congratulation, `the note is not listed apart from the findings: ${JSON.stringify(seen)}`);
  await page.click('#notes .finding-select');
  const line = await page.evaluate(() => window.ordalintPage.editor.lineOf(window.ordalintPage.editor.view.state.selection.main.head));
  expect(line === at + 1, `a click on the note puts the cursor on line ${line}, not ${at + 1}`);
  await accessibility(page, 'with a note');
}

// Does act and waits until the next comparison is on screen; gives its
// lines as ordalint-each --compare prints them.
async function nextComparison(page, act) {
  const before = await page.evaluate(() => Number(document.body.dataset.compared || 0));
  await act();
  await page.waitForFunction((n) => Number(document.body.dataset.compared || 0) > n, before, { timeout: 60000 });
  return page.evaluate(() => [...document.querySelectorAll('#comparison li')].map((e) => e.textContent)
    .concat(document.getElementById('comparison-summary').textContent).join('\n') + '\n');
}

// Two files dropped at once: the second opens in the editor and the panel
// shows ordalint-each --compare FIRST SECOND; axe stays clean with it open.
// "Compare with…" a file of the same name (old/ and new/ then) while one is
// open: the same configuration. Close hides the panel.
async function comparing(page) {
  const older = ['config.plist', fs.readFileSync(path.join(examplesDir, 'config.plist'))];
  const newer = ['config-with-findings.plist', exampleWithFindings];
  const dropped = await nextComparison(page, () => page.evaluate((files) => {
    const transfer = new DataTransfer();
    for (const [name, text] of files) transfer.items.add(new File([text], name, { type: 'application/xml' }));
    window.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, [older, newer].map(([name, bytes]) => [name, bytes.toString('utf8')])));
  const want = cliCompared(older, newer);
  const name = await page.evaluate(() => document.getElementById('file-name').textContent);
  expect(dropped === want && name === newer[0], `two files dropped: ${name} in the editor, the panel shows\n${dropped}\nnot ordalint-each --compare's\n${want}`);
  await accessibility(page, 'with a comparison');
  await openOnPage(page, older[0], older[1]);
  const closed = await page.evaluate(() => document.getElementById('comparison-box').hidden);
  expect(closed, 'opening a file leaves the comparison of the one before');
  const same = await nextComparison(page, () => page.setInputFiles('#compare-picker', { name: older[0], mimeType: 'application/xml', buffer: older[1] }));
  const wantSame = cliCompared([`old/${older[0]}`, older[1]], [`new/${older[0]}`, older[1]]);
  expect(same === wantSame && /are the same configuration/.test(same), `"Compare with…" the same file shows\n${same}\nnot ordalint-each --compare's\n${wantSame}`);
  await page.click('#comparison-close');
  expect(await page.evaluate(() => document.getElementById('comparison-box').hidden), 'Close leaves the comparison shown');
}

// The outline lists the sections with their lines; a click moves the cursor.
async function outline(page) {
  await openOnPage(page, 'config-with-findings.plist', exampleWithFindings);
  await page.click('#tab-outline');
  await page.locator('#outline .symbol').first().waitFor({ timeout: 20000 });
  const sections = await page.evaluate(() => [...document.querySelectorAll('#outline > li > .symbol')].map((b) => `${b.querySelector('.symbol-name').textContent} ${b.querySelector('.symbol-line').textContent}`));
  const text = exampleWithFindings.toString('utf8').split('\n');
  const smbios = text.findIndex((line) => line.trim() === '<key>SMBIOS</key>') + 1;
  expect(sections.includes(`SMBIOS line ${smbios}`) && sections.includes('ACPI line 7'), `the outline lists ${JSON.stringify(sections)}`);
  await page.click('#outline > li > .symbol:has-text("SMBIOS")');
  const line = await page.evaluate(() => window.ordalintPage.editor.lineOf(window.ordalintPage.editor.view.state.selection.main.head));
  expect(line === smbios, `a click on SMBIOS in the outline puts the cursor on line ${line}`);
  await page.click('#tab-findings');
}

async function noHtmlRan(page) {
  const html = await page.evaluate(() => ({
    ran: window.__ran,
    elements: document.querySelectorAll('main img, main script, main b').length
      // CodeMirror's own empty images beside a widget are no HTML of the file.
      + document.getElementById('editor').shadowRoot.querySelectorAll('img:not(.cm-widgetBuffer), script, b').length,
    text: window.ordalintPage.editor.text(),
  }));
  expect(html.ran === undefined, `HTML in the file ran: window.__ran = ${html.ran}`);
  expect(html.elements === 0, `HTML in the file became ${html.elements} elements`);
  expect(html.text === htmlFile.toString('utf8'), 'the editor does not show the file with HTML as its text');
}

// ordalint.html from a file:// address: the engine loads from the page
// itself; the examples, broken markup and HTML in a file show as on the
// served page, an edit is checked, a save downloads, and nothing is asked
// for after load.
async function oneFile(context) {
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
  for (const name of ['config.plist', 'config-with-findings.plist', 'broken.plist', 'html.plist', 'utf16.plist']) {
    const testCase = cases.find((c) => c.name === name);
    const seen = await checkCase(page, testCase);
    console.log(`ordalint.html from file://, ${name}: ${seen.rows.length} findings`);
    if (testCase.html) await noHtmlRan(page);
  }
  await typing(page);
  await fixes(page);
  await saving(page);
  expect(late.length === 0, `ordalint.html: requests after load: ${late.join(', ')}`);
  expect(errors.length === 0, `ordalint.html: errors on the page: ${errors.join('; ')}`);
  const policy = await page.evaluate(() => document.querySelector('meta[http-equiv="Content-Security-Policy"]').content);
  expect(!/unsafe-inline/.test(policy) && /'sha256-/.test(policy), `ordalint.html's policy: ${policy}`);
  await page.close();
}

// Text pasted into the empty editor is checked, and the file's actions come.
async function pasting(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.engine === 'ready', null, { timeout: 60000 });
  await page.locator('.cm-content').focus();
  await nextFindings(page, () => page.keyboard.insertText(`${header}<dict>\n<key>CPU</key>\n<dict>\n<key>QPI</key>\n<integer>70000</integer>\n</dict>\n</dict>\n</plist>\n`));
  const pasted = await shown(page);
  const barShown = await page.evaluate(() => document.getElementById('file-bar').checkVisibility());
  expect(pasted.diagnostics.length === 1 && pasted.diagnostics[0].text.startsWith('Error: Expecting an integer') && barShown,
    `text pasted into the empty editor shows ${JSON.stringify(pasted.diagnostics)}, the file's bar shown: ${barShown}`);
  await page.close();
}

async function main() {
  const server = await serve(siteDir);
  const browser = await launch(playwright, chromium);
  try {
    await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url.replace(/\/$/, '') });
    const page = await browser.context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => {
      if (m.type() === 'error') errors.push(m.text());
    });
    await page.goto(server.url);
    await page.waitForFunction(() => document.body.dataset.engine, null, { timeout: 60000 });
    expect(await page.evaluate(() => document.body.dataset.engine) === 'ready', 'the engine did not load');
    const policy = await page.evaluate(() => document.querySelector('meta[http-equiv="Content-Security-Policy"]').content);
    expect(!/blob:/.test(policy) && !/unsafe-inline/.test(policy), `the served page's policy: ${policy}`);
    // The empty page offers the example first.
    const first = await page.evaluate(() => document.querySelector('#start button').textContent);
    expect(first === 'Open the example', `the empty page's first button: ${first}`);
    await accessibility(page, 'empty');
    const loaded = server.requests.length;
    const late = [];
    page.on('request', (r) => {
      if (!/^(blob|data):/.test(r.url())) late.push(r.url());
    });

    await nextFindings(page, () => page.click('#example'));
    const example = await shown(page);
    expect(example.diagnostics.length === cliFindings('config.plist', exampleWithFindings).lines.length && example.diagnostics.length > 0,
      `the example opens with ${example.diagnostics.length} findings`);
    await accessibility(page, 'with a file');

    for (const testCase of cases) {
      const started = Date.now();
      const seen = await checkCase(page, testCase);
      console.log(`${testCase.name}: ${seen.diagnostics.length} findings in the editor, ${Date.now() - started} ms`);
      if (testCase.html) await noHtmlRan(page);
    }
    await typing(page);
    await completion(page);
    await hover(page);
    await outline(page);
    await notes(page);
    await comparing(page);
    await fixes(page, { screenshot: true });
    await saving(page);
    await phone(page);
    expect(late.length === 0 && server.requests.length === loaded, `requests after load: ${late.concat(server.requests.slice(loaded)).join(', ')}`);
    // Other pages load from here on.
    await redactAndLink(page, browser.context);
    await pasting(browser.context, server.url);
    expect(late.length === 0, `requests after load: ${late.join(', ')}`);
    expect(errors.length === 0, `errors on the page: ${errors.join('; ')}`);
    // Chromium runs no worker from a file:// address: the page still says
    // what to do instead of staying blank.
    const local = await browser.context.newPage();
    await local.goto(`file://${path.join(siteDir, 'index.html')}`);
    await local.waitForFunction(() => document.body.dataset.engine, null, { timeout: 60000 });
    const state = await local.evaluate(() => document.getElementById('engine-state').textContent);
    expect(/Serve the folder with any web server/.test(state), `from file://, the page says: ${state}`);
    await local.close();
    await oneFile(browser.context);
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
