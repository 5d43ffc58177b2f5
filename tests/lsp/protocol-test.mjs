// The language server driven by the protocol libraries VS Code itself uses.
// Every diagnostic is compared with what ordalint-each reports for the same
// text: message, severity, rule, line and, where the report has one, range.
//   node protocol-test.mjs ORDALINT_LSP ORDALINT_EACH EXAMPLES_DIR E2E_DIR
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const lsp = require('vscode-languageserver-protocol/node');

const [server, each, examples, e2e] = process.argv.slice(2);
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'ordalint-lsp-'));
process.on('exit', () => fs.rmSync(scratch, { recursive: true, force: true }));
// A test that fails leaves its server running: ended here, so that the run ends.
const children = [];
after(() => children.forEach((child) => child.kill()));

// A server and a connection to it. capabilities: the client's.
async function start(capabilities = {}) {
  const child = spawn(server, ['--stdio'], { stdio: ['pipe', 'pipe', 'inherit'] });
  children.push(child);
  const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  const connection = lsp.createProtocolConnection(
    new lsp.StreamMessageReader(child.stdout), new lsp.StreamMessageWriter(child.stdin));
  const published = [];
  const waiters = [];
  connection.onNotification(lsp.PublishDiagnosticsNotification.type, (params) => {
    published.push(params);
    for (const waiter of waiters.splice(0)) waiter();
  });
  connection.listen();
  const initialized = await connection.sendRequest(lsp.InitializeRequest.type,
    { processId: process.pid, rootUri: null, capabilities });
  connection.sendNotification(lsp.InitializedNotification.type, {});
  // The diagnostics of uri at version.
  async function diagnostics(uri, version) {
    for (;;) {
      const found = published.find((p) => p.uri === uri && p.version === version);
      if (found) return found.diagnostics;
      await new Promise((resolve) => waiters.push(resolve));
    }
  }
  async function stop() {
    await connection.sendRequest(lsp.ShutdownRequest.type);
    connection.sendNotification(lsp.ExitNotification.type);
    const code = await exited;
    connection.dispose();
    return code;
  }
  return { child, connection, initialized, published, diagnostics, stop, exited };
}

function open(connection, uri, text, version = 1, languageId = 'xml') {
  connection.sendNotification(lsp.DidOpenTextDocumentNotification.type,
    { textDocument: { uri, languageId, version, text } });
}

// A message as the framing carries it.
const frame = (body) => {
  const bytes = Buffer.from(typeof body === 'string' ? body : JSON.stringify(body));
  return Buffer.concat([Buffer.from(`Content-Length: ${bytes.length}\r\n\r\n`), bytes]);
};
const init = { jsonrpc: '2.0', id: 1, method: 'initialize', params: { capabilities: {} } };

// ordalint-each's JSON report of files, by path.
function reports(files) {
  // Its status is 1 for a file whose read stopped: the report is what counts.
  const out = spawnSync(each, ['--format', 'json', '--hints', '--', ...files],
    { maxBuffer: 1 << 30 }).stdout.toString();
  return new Map(JSON.parse(out).map((r) => [r.path, r]));
}

// UTF-16 units of a line's first bytes.
// A line's first bytes counted in the encoding's units (0-based character).
function character(lineText, byteColumn, encoding) {
  if (encoding === 'utf-8') return byteColumn - 1;
  return utf16Column(lineText, byteColumn);
}

function utf16Column(lineText, byteColumn) {
  return Buffer.from(lineText, 'utf8').subarray(0, byteColumn - 1).toString('utf8').length;
}

// The diagnostics a report gives for text: what the server must publish.
function expected(report, text, encoding = 'utf-16') {
  const lines = text.split('\n');
  const out = report.findings.map((f) => {
    const d = {
      message: f.text.replace(/\n+$/, ''),
      severity: f.severity === 'error' ? 1 : 2,
      code: f.rule,
      source: 'ordalint',
    };
    // The report's place where it gives one (1-based lines, byte columns),
    // else its line. A point is a stop of the read, or else only a line,
    // which the server widens to the line.
    const place = f.place;
    const point = place && place.start && place.end &&
      place.start.line === place.end.line && place.start.column === place.end.column;
    if (place && place.start && (!point || f.kind === 'markup')) {
      d.range = {
        start: { line: place.start.line - 1, character: character(lines[place.start.line - 1], place.start.column, encoding) },
        end: { line: place.end.line - 1, character: character(lines[place.end.line - 1], place.end.column, encoding) },
      };
    } else {
      d.line = f.line - 1;
    }
    if (f.hint) d.hint = f.hint;
    return d;
  });
  if (report.outcome === 'stopped') out.push({ code: 'not-checked', severity: 3, source: 'ordalint' });
  return out;
}

function compare(actual, wanted, name) {
  assert.equal(actual.length, wanted.length, `${name}: count of diagnostics`);
  wanted.forEach((w, i) => {
    const a = actual[i];
    const where = `${name}, diagnostic ${i}`;
    assert.equal(a.code, w.code, `${where}: code`);
    assert.equal(a.severity, w.severity, `${where}: severity`);
    assert.equal(a.source, w.source, `${where}: source`);
    if (w.code === 'not-checked') return;
    // A byte that is not UTF-8 quoted in a message: the report writes it as
    // a lone surrogate, the protocol's UTF-8 as U+FFFD.
    assert.equal(a.message, w.message.replace(/[\udc80-\udcff]/g, '\ufffd'), `${where}: message`);
    if (w.range) assert.deepEqual(a.range, w.range, `${where}: range`);
    else assert.equal(a.range.start.line, w.line, `${where}: line`);
    if (w.hint) assert.equal(a.relatedInformation?.[0]?.message, w.hint, `${where}: hint`);
    else assert.equal(a.relatedInformation, undefined, `${where}: no hint`);
  });
}

// The files whose bytes an editor can hold as they are: valid UTF-8.
function fixtures() {
  const files = [
    ...fs.readdirSync(examples).filter((f) => f.endsWith('.plist')).map((f) => path.join(examples, f)),
    ...fs.readdirSync(e2e).filter((f) => f.endsWith('.plist')).sort().map((f) => path.join(e2e, f)),
  ];
  const decoder = new TextDecoder('utf-8', { fatal: true });
  return files.filter((f) => {
    try { decoder.decode(fs.readFileSync(f)); return true; } catch { return false; }
  });
}

test('every example and e2e fixture: the diagnostics are the report', { timeout: 60000 }, async () => {
  const files = fixtures();
  assert.ok(files.length > 50, `only ${files.length} fixtures`);
  const byPath = reports(files);
  const s = await start();
  assert.equal(s.initialized.capabilities.positionEncoding, 'utf-16');
  let version = 1;
  for (const file of files) {
    const text = fs.readFileSync(file, 'utf8');
    const uri = 'file://' + file;
    open(s.connection, uri, text, version);
    compare(await s.diagnostics(uri, version), expected(byPath.get(file), text), path.basename(file));
    s.connection.sendNotification(lsp.DidCloseTextDocumentNotification.type, { textDocument: { uri } });
    ++version;
  }
  assert.equal(await s.stop(), 0);
});

const clean = () => fs.readFileSync(path.join(examples, 'config.plist'), 'utf8');

// An edit at the text's first occurrence of from.
function editAt(text, from, to) {
  const offset = text.indexOf(from);
  assert.ok(offset >= 0, `no ${from}`);
  const before = text.slice(0, offset).split('\n');
  const startLine = before.length - 1;
  const startChar = before[before.length - 1].length;
  const fromLines = from.split('\n');
  const end = fromLines.length === 1
    ? { line: startLine, character: startChar + from.length }
    : { line: startLine + fromLines.length - 1, character: fromLines[fromLines.length - 1].length };
  return { range: { start: { line: startLine, character: startChar }, end }, text: to };
}

test('edits that break and fix the file: each version its own diagnostics', { timeout: 60000 }, async () => {
  const s = await start();
  const uri = 'file:///work/EFI/CONFIG.PLIST';
  let text = clean();
  open(s.connection, uri, text, 1, 'plaintext');
  assert.deepEqual(await s.diagnostics(uri, 1), []);

  const change = (version, changes) => s.connection.sendNotification(lsp.DidChangeTextDocumentNotification.type,
    { textDocument: { uri, version }, contentChanges: changes });
  // Incremental: a key misspelt, then spelt right again.
  const typo = editAt(text, '<key>Timeout</key>', '<key>Timeuot</key>');
  change(2, [typo]);
  const broken = await s.diagnostics(uri, 2);
  assert.equal(broken.length, 1);
  assert.equal(broken[0].code, 'unknown-key');
  assert.match(broken[0].message, /^Unknown key '\/Boot\/Timeuot:\d+'\. Skipped\.$/);
  assert.equal(broken[0].range.start.line, typo.range.start.line);
  change(3, [{ range: { start: typo.range.start, end: { line: typo.range.start.line, character: typo.range.start.character + 18 } },
    text: '<key>Timeout</key>' }]);
  assert.deepEqual(await s.diagnostics(uri, 3), []);

  // Full: broken markup stops the read, and one more diagnostic says so.
  text = text.replace('</dict>', '</dcit>');
  change(4, [{ text }]);
  const stopped = await s.diagnostics(uri, 4);
  const report = reports([writeScratch('stopped.plist', text)]).values().next().value;
  compare(stopped, expected(report, text), 'stopped');
  const stop = stopped[stopped.length - 2];
  assert.deepEqual(stop.range.start, stop.range.end, 'the stop is a point');
  assert.deepEqual(stopped[stopped.length - 1].range.start, stop.range.start);

  // Several changes queued (written at once, of a text whose thousands of
  // findings take the server much longer to check than the text takes to
  // arrive, so that they pile up while one is checked): only the newest
  // text is checked, and each version's diagnostics are those of its own text.
  const big = withUnknownKeys(large(1 << 19), 5000);
  const bigBroken = big.replace('</dict>', '</dcit>');
  const queued = [];
  for (let v = 5; v <= 25; ++v) {
    queued.push(frame({ jsonrpc: '2.0', method: 'textDocument/didChange',
      params: { textDocument: { uri, version: v }, contentChanges: [{ text: v % 2 ? big : bigBroken }] } }));
  }
  s.child.stdin.write(Buffer.concat(queued));
  assert.equal((await s.diagnostics(uri, 25)).length, 5001);
  const later = s.published.filter((p) => p.uri === uri && p.version >= 5);
  assert.ok(later.length < 21, `every change was checked: ${later.map((p) => p.version)}`);
  assert.deepEqual(later.map((p) => p.version), later.map((p) => p.version).sort((a, b) => a - b), 'versions in order');
  for (const p of later) {
    const codes = p.diagnostics.map((d) => d.code);
    assert.deepEqual(codes.slice(0, 1), ['unknown-key'], `version ${p.version}`);
    assert.equal(codes.includes('not-checked'), p.version % 2 === 0, `version ${p.version}: ${codes}`);
  }

  // A document that is no configuration gets none.
  open(s.connection, 'file:///work/notes.txt', '<plist', 1, 'plaintext');
  open(s.connection, 'file:///work/Config.plist', '<plist', 1, 'plaintext');
  await s.diagnostics('file:///work/Config.plist', 1);
  assert.equal(s.published.filter((p) => p.uri === 'file:///work/notes.txt').length, 0);
  assert.equal(await s.stop(), 0);
});

function writeScratch(name, text) {
  const file = path.join(scratch, name);
  fs.writeFileSync(file, text);
  return file;
}

// A line holding multi-byte text before what is named, in both encodings.
test('positions in UTF-16 and UTF-8 are right under the text', { timeout: 60000 }, async () => {
  const base = clean();
  // After "Größe" and an emoji on one line: a key to hover over, and
  // broken markup where the read stops.
  const line = '\t\t<key>#Größe😀</key><string>x</string><key>Timeout</key>';
  const text = base.replace(/\t\t<key>Timeout<\/key>/, line).replace('<key>DefaultVolume</key>', '<key>DefaultVolume</key></broken>');
  const lines = text.split('\n');
  const lineNo = lines.indexOf(line);
  assert.ok(lineNo > 0);
  const report = reports([writeScratch('multibyte.plist', text)]).values().next().value;
  for (const [offered, encoding] of [[undefined, 'utf-16'], [['utf-16'], 'utf-16'], [['utf-8', 'utf-16'], 'utf-8'], [['utf-32'], 'utf-16']]) {
    const s = await start(offered ? { general: { positionEncodings: offered } } : {});
    assert.equal(s.initialized.capabilities.positionEncoding, encoding);
    const unit = (str) => encoding === 'utf-8' ? Buffer.byteLength(str) : str.length;
    const uri = 'file:///work/config.plist';
    open(s.connection, uri, text);
    const diagnostics = await s.diagnostics(uri, 1);
    // The stop: where the report says the read stopped (else the line and
    // column its message names), in bytes, counted in the encoding.
    const finding = report.findings[report.findings.length - 1];
    const stop = finding.range ? finding.range.start : finding;
    const stopLine = lines[stop.line - 1];
    const stopChar = unit(Buffer.from(stopLine).subarray(0, stop.column - 1).toString());
    assert.deepEqual(diagnostics[diagnostics.length - 2].range.start, { line: stop.line - 1, character: stopChar }, encoding);
    // Hover on Timeout after the emoji: its range is the key's name.
    const keyStart = unit(line.slice(0, line.lastIndexOf('Timeout')));
    const hover = await s.connection.sendRequest(lsp.HoverRequest.type,
      { textDocument: { uri }, position: { line: lineNo, character: keyStart + 2 } });
    assert.deepEqual(hover.range, { start: { line: lineNo, character: keyStart }, end: { line: lineNo, character: keyStart + 7 } }, encoding);
    assert.match(hover.contents.value, /\/Boot\/Timeout/);
    // An incremental edit after the emoji lands where it is meant to.
    s.connection.sendNotification(lsp.DidChangeTextDocumentNotification.type, {
      textDocument: { uri, version: 2 },
      contentChanges: [{ range: { start: { line: lineNo, character: keyStart }, end: { line: lineNo, character: keyStart + 7 } }, text: 'Timeuot' }],
    });
    const edited = await s.diagnostics(uri, 2);
    assert.ok(edited.some((d) => d.code === 'unknown-key' && d.message.startsWith("Unknown key '/Boot/Timeuot:")),
      JSON.stringify(edited.map((d) => d.message)));
    // Every diagnostic of the edited text where the report puts it, counted
    // in the encoding: the misspelt key sits after the emoji.
    const editedText = text.replace(line, line.replace('<key>Timeout<', '<key>Timeuot<'));
    const editedReport = reports([writeScratch(`edited-${encoding}.plist`, editedText)]).values().next().value;
    compare(edited, expected(editedReport, editedText, encoding), `edited, ${encoding}`);
    assert.equal(await s.stop(), 0);
  }
});

test('hover, completion, quick fixes and the outline', { timeout: 60000 }, async () => {
  const s = await start({ textDocument: { hover: { contentFormat: ['markdown', 'plaintext'] } } });
  const uri = 'file:///work/config.plist';
  const text = fs.readFileSync(path.join(examples, 'config-with-findings.plist'), 'utf8');
  const lines = text.split('\n');
  open(s.connection, uri, text);
  await s.diagnostics(uri, 1);
  const at = (needle, after = 0) => {
    const line = lines.findIndex((l) => l.includes(needle));
    return { line, character: lines[line].indexOf(needle) + after };
  };
  const request = (type, params) => s.connection.sendRequest(type, { textDocument: { uri }, ...params });

  // Hover: a known key with its type and range, an unknown one with its place.
  let hover = await request(lsp.HoverRequest.type, { position: at('<key>QPI<', 6) });
  assert.equal(hover.contents.kind, 'markdown');
  assert.match(hover.contents.value, /`\/CPU\/QPI`[\s\S]*integer \(uint16, 0 to 65535\)[\s\S]*known key of `\/CPU`/);
  hover = await request(lsp.HoverRequest.type, { position: at('<key>KernelCache<', 7) });
  assert.match(hover.contents.value, /Unknown at this place[\s\S]*`\/Quirks`/);
  hover = await request(lsp.HoverRequest.type, { position: at('<key>Language<', 7) });
  assert.match(hover.contents.value, /Words: `en`, `ru`/);
  assert.equal(await request(lsp.HoverRequest.type, { position: { line: 0, character: 0 } }), null);

  // Completion: a dictionary's missing keys with their types; a word list's words.
  const smbios = at('<key>BiosVersion<');
  let completion = await request(lsp.CompletionRequest.type, { position: { line: smbios.line, character: 0 } });
  const labels = completion.items.map((i) => i.label);
  assert.ok(labels.includes('BiosReleaseDate'), labels.join());
  assert.ok(!labels.includes('BiosVersion') && !labels.includes('ProductName'), 'present keys are not offered');
  const missing = completion.items.find((i) => i.label === 'BiosReleaseDate');
  assert.equal(missing.detail, 'string (not empty)');
  assert.equal(missing.insertText, '<key>BiosReleaseDate</key>');
  const language = at('<key>Language<');
  const value = { line: language.line + 1, character: lines[language.line + 1].indexOf('<string>') + 9 };
  completion = await request(lsp.CompletionRequest.type, { position: value });
  assert.deepEqual(completion.items.slice(0, 3).map((i) => i.label), ['en', 'ru', 'ua']);

  // The quick fix of a misspelt key, and none that would repeat a key.
  const typo = at('BiosRelaseDate');
  let actions = await request(lsp.CodeActionRequest.type,
    { range: { start: typo, end: typo }, context: { diagnostics: [] } });
  assert.equal(actions.length, 1);
  assert.equal(actions[0].kind, 'quickfix');
  assert.deepEqual(actions[0].edit.changes[uri], [{
    range: { start: typo, end: { line: typo.line, character: typo.character + 'BiosRelaseDate'.length } },
    newText: 'BiosReleaseDate' }]);
  assert.equal(actions[0].diagnostics[0].code, 'unknown-key');
  const twice = text.replace('<key>BiosVersion</key>', '<key>BiosReleaseDate</key>');
  s.connection.sendNotification(lsp.DidChangeTextDocumentNotification.type,
    { textDocument: { uri, version: 2 }, contentChanges: [{ text: twice }] });
  await s.diagnostics(uri, 2);
  actions = await request(lsp.CodeActionRequest.type, { range: { start: typo, end: typo }, context: { diagnostics: [] } });
  assert.deepEqual(actions, []);

  // The outline: the sections, their keys below them.
  const symbols = await request(lsp.DocumentSymbolRequest.type, {});
  assert.deepEqual(symbols.map((x) => x.name).slice(0, 4), ['#Comment', 'ACPI', 'Boot', 'BootGraphics']);
  const boot = symbols.find((x) => x.name === 'Boot');
  assert.ok(boot.children.some((c) => c.name === 'Timeout' && c.detail === 'integer'));
  assert.equal(await s.stop(), 0);
});

// The quick fixes are the edits ordalint-each --fix makes: applied together
// they give the file --fix writes.
test('quick fixes are the edits of --fix', { timeout: 60000 }, async () => {
  const s = await start();
  const uri = 'file:///work/config.plist';
  const text = fs.readFileSync(path.join(examples, 'config-with-findings.plist'), 'utf8');
  open(s.connection, uri, text);
  await s.diagnostics(uri, 1);
  const lines = text.split('\n');
  const actions = await s.connection.sendRequest(lsp.CodeActionRequest.type, {
    textDocument: { uri },
    range: { start: { line: 0, character: 0 }, end: { line: lines.length, character: 0 } },
    context: { diagnostics: [] } });
  assert.ok(actions.length > 0);
  const offsetOf = (p) => Buffer.byteLength(lines.slice(0, p.line).join('\n') + (p.line > 0 ? '\n' : '')) +
    Buffer.byteLength(lines[p.line].slice(0, p.character));
  const edits = actions.map((a) => a.edit.changes[uri][0])
    .map((e) => ({ begin: offsetOf(e.range.start), end: offsetOf(e.range.end), text: e.newText }))
    .sort((a, b) => b.begin - a.begin);
  let bytes = Buffer.from(text);
  for (const e of edits) bytes = Buffer.concat([bytes.subarray(0, e.begin), Buffer.from(e.text), bytes.subarray(e.end)]);
  const copy = writeScratch('fixed.plist', text);
  spawnSync(each, ['--fix', copy], { encoding: 'utf8' });
  assert.equal(bytes.toString('utf8'), fs.readFileSync(copy, 'utf8'));
  assert.equal(await s.stop(), 0);
});

// Deep nesting: the outline stops somewhere, and the server stays up.
test('a document nested 20,000 levels deep', { timeout: 60000 }, async () => {
  const s = await start();
  const uri = 'file:///work/config.plist';
  const text = '<?xml version="1.0"?>\n<plist version="1.0">\n' + '<dict><key>a</key>'.repeat(20000);
  open(s.connection, uri, text);
  await s.diagnostics(uri, 1);
  const symbols = await s.connection.sendRequest(lsp.DocumentSymbolRequest.type, { textDocument: { uri } });
  assert.equal(symbols.length, 1);
  const hover = await s.connection.sendRequest(lsp.HoverRequest.type,
    { textDocument: { uri }, position: { line: 2, character: 12 } });
  assert.ok(hover === null || typeof hover === 'object');
  assert.equal(await s.stop(), 0);
});

// What an editor sees while a key or a value is being typed.
test('completion in a half-written file', { timeout: 60000 }, async () => {
  const s = await start();
  const uri = 'file:///work/config.plist';
  const text = clean().replace('\t\t<key>Timeout</key>\n\t\t<integer>5</integer>\n', '\t\t<key>Timeo\n')
    .replace(/(<key>Language<\/key>\n\t*)<string>[^<]*<\/string>/, '$1<string>e');
  const lines = text.split('\n');
  open(s.connection, uri, text);
  await s.diagnostics(uri, 1);
  const line = lines.indexOf('\t\t<key>Timeo');
  let completion = await s.connection.sendRequest(lsp.CompletionRequest.type,
    { textDocument: { uri }, position: { line, character: 12 } });
  assert.deepEqual(completion.items.map((i) => i.label), ['Timeout'], 'the one key Boot lacks');
  assert.deepEqual(completion.items[0].textEdit,
    { range: { start: { line, character: 7 }, end: { line, character: 12 } }, newText: 'Timeout' });
  const value = lines.findIndex((l) => l.endsWith('<string>e'));
  completion = await s.connection.sendRequest(lsp.CompletionRequest.type,
    { textDocument: { uri }, position: { line: value, character: lines[value].length } });
  const en = completion.items.find((i) => i.label === 'en');
  const at = lines[value].indexOf('<string>') + 8;
  assert.deepEqual(en.textEdit.range, { start: { line: value, character: at }, end: { line: value, character: at + 1 } });
  assert.equal(await s.stop(), 0);
});

test('pulled diagnostics, for a client that asks for them', { timeout: 60000 }, async () => {
  const s = await start({ textDocument: { diagnostic: { dynamicRegistration: false } } });
  assert.equal(s.initialized.capabilities.diagnosticProvider.interFileDependencies, false);
  const file = path.join(examples, 'config-with-findings.plist');
  const text = fs.readFileSync(file, 'utf8');
  const uri = 'file:///work/config.plist';
  open(s.connection, uri, text);
  const pull = (previousResultId) => s.connection.sendRequest(lsp.DocumentDiagnosticRequest.type,
    { textDocument: { uri }, previousResultId });
  const first = await pull();
  assert.equal(first.kind, 'full');
  compare(first.items, expected(reports([file]).get(file), text), 'pulled');
  assert.deepEqual(await pull(first.resultId), { kind: 'unchanged', resultId: first.resultId });
  assert.equal(s.published.length, 0, 'nothing pushed');
  assert.equal(await s.stop(), 0);
});

// A large configuration: its keys many times over, as comments.
function large(bytes) {
  const base = clean();
  const filler = [];
  let size = base.length;
  for (let i = 0; size < bytes; ++i) {
    const entry = `\t<key>#Note${i}</key>\n\t<string>${'x'.repeat(40)}</string>\n`;
    filler.push(entry);
    size += entry.length;
  }
  return base.replace('<dict>\n', '<dict>\n' + filler.join('') + '\t<key>Unknown</key>\n\t<string/>\n');
}

// A text with count more unknown keys at the top: as many more findings.
const withUnknownKeys = (text, count) => text.replace('<dict>\n', '<dict>\n' +
  Array.from({ length: count }, (_, i) => `\t<key>Unknown${i}</key>\n\t<string/>\n`).join(''));

test('a document of 10 MB, and cancelling while it is checked', { timeout: 60000 }, async () => {
  const text = large(10 << 20);
  const file = writeScratch('large.plist', text);
  const s = await start();
  const uri = 'file:///work/config.plist';
  open(s.connection, uri, text);
  // Sent while the server checks the text: the hover and its cancellation
  // arrive together, and the hover is answered as cancelled.
  const source = new lsp.CancellationTokenSource();
  const hover = s.connection.sendRequest(lsp.HoverRequest.type,
    { textDocument: { uri }, position: { line: 10, character: 8 } }, source.token);
  source.cancel();
  await assert.rejects(hover, (e) => e.code === lsp.LSPErrorCodes.RequestCancelled);
  compare(await s.diagnostics(uri, 1), expected(reports([file]).get(file), text), 'large');
  assert.equal(await s.stop(), 0);
});

// Damaged messages, written as raw bytes; the answers read by the library.
test('damaged messages and the lifecycle', { timeout: 60000 }, async () => {
  // pause: wait a moment after each chunk, so that it arrives apart.
  const run = async (chunks, closeInput = true, pause = false) => {
    const child = spawn(server, [], { stdio: ['pipe', 'pipe', 'inherit'] });
    children.push(child);
    // Listened to at once: the server may be gone before the last chunk's pause ends.
    const closed = new Promise((resolve) => child.on('close', resolve));
    child.stdin.on('error', () => {}); // a write after the server's exit
    const answers = [];
    const reader = new lsp.StreamMessageReader(child.stdout);
    reader.listen((m) => answers.push(m));
    for (const chunk of chunks) {
      child.stdin.write(chunk);
      if (pause) await new Promise((resolve) => setTimeout(resolve, 1));
    }
    if (closeInput) child.stdin.end();
    const code = await closed;
    return { code, answers };
  };
  let { code, answers } = await run([
    frame({ jsonrpc: '2.0', id: 0, method: 'textDocument/hover', params: {} }), // before initialize
    frame({ jsonrpc: '2.0', method: 'textDocument/didOpen', params: {} }), // dropped before initialize
    frame(init),
    'Content-Type: text/plain\r\n\r\n', // no length
    'Content-Length: 12x\r\n\r\n', // a bad length
    'Content-Length: 99999999999999\r\n\r\n',
    'Garbage without a colon\r\n\r\n',
    frame('{"jsonrpc": "2.0", "id": 2, "method": '), // bad JSON
    frame('[1, 2]'), // not a message
    frame({ jsonrpc: '2.0', id: 3, method: 'textDocument/unknown', params: {} }),
    frame({ jsonrpc: '2.0', method: 'unknown/notification', params: {} }), // dropped
    frame({ jsonrpc: '2.0', method: '$/setTrace', params: { value: 'off' } }), // dropped
    frame({ jsonrpc: '2.0', id: { bad: 1 }, method: 'shutdown' }),
    frame({ jsonrpc: '2.0', id: 4, method: 'textDocument/hover', params: { textDocument: { uri: 'file:///none' } } }),
    frame({ jsonrpc: '2.0', id: 5, method: 'initialize', params: { capabilities: {} } }),
    frame({ jsonrpc: '2.0', id: 6, method: 'shutdown' }),
    frame({ jsonrpc: '2.0', id: 7, method: 'textDocument/hover', params: {} }), // after shutdown
    frame({ jsonrpc: '2.0', method: 'exit' }),
  ], false);
  assert.equal(code, 0);
  const errors = answers.map((a) => [a.id, a.error?.code ?? 'result']);
  assert.deepEqual(errors, [
    [0, -32002], [1, 'result'],
    // The header without a length, the two bad lengths (the garbage after
    // the last is passed over to the next header), the bad JSON.
    [null, -32700], [null, -32700], [null, -32700], [null, -32700], [null, -32600], [3, -32601], [null, -32600], [4, -32602], [5, -32600],
    [6, 'result'], [7, -32600],
  ]);
  // An empty body is a message, one that is not JSON; a block of two lengths
  // is one damaged header, and the request after it is answered.
  ({ code, answers } = await run([
    frame(init),
    'Content-Length: 0\r\n\r\n',
    'Content-Length: 5\r\nContent-Length: 7\r\n\r\n',
    frame({ jsonrpc: '2.0', id: 2, method: 'textDocument/unknown', params: {} }),
    frame({ jsonrpc: '2.0', id: 3, method: 'shutdown' }),
    frame({ jsonrpc: '2.0', method: 'exit' }),
  ], false));
  assert.equal(code, 0);
  assert.deepEqual(answers.map((a) => [a.id, a.error?.message ?? 'result']), [
    [1, 'result'], [null, 'The message is not JSON.'], [null, "The message's header is damaged."],
    [2, 'Unknown method.'], [3, 'result'],
  ]);
  // Exit without shutdown: status 1; the input's end without exit too.
  ({ code } = await run([frame(init), frame({ jsonrpc: '2.0', method: 'exit' })], false));
  assert.equal(code, 1);
  ({ code } = await run([frame(init)]));
  assert.equal(code, 1);
  // A message split anywhere still arrives whole.
  const bytes = Buffer.concat([frame(init), frame({ jsonrpc: '2.0', id: 2, method: 'shutdown' }), frame({ jsonrpc: '2.0', method: 'exit' })]);
  const pieces = [];
  for (let i = 0; i < bytes.length; i += 7) pieces.push(bytes.subarray(i, i + 7));
  ({ code, answers } = await run(pieces, false, true));
  assert.equal(code, 0);
  assert.deepEqual(answers.map((a) => a.id), [1, 2]);
});

// The arguments clients start servers with: --clientProcessId (in either
// form) is taken, anything else unknown is a usage error.
test('the arguments editors start the server with', { timeout: 60000 }, async () => {
  const run = (args) => spawnSync(server, args, { input: frame(init), timeout: 20000 });
  for (const args of [['--stdio'], ['--stdio', '--clientProcessId=4242'], ['--clientProcessId', '4242', '--stdio']]) {
    const result = run(args);
    assert.equal(result.status, 1, args.join(' ')); // input closed without exit
    assert.match(result.stdout.toString(), /"serverInfo"/, args.join(' '));
  }
  const wrong = run(['--socket=1']);
  assert.equal(wrong.status, 2);
  assert.match(wrong.stderr.toString(), /^ordalint-lsp: unknown argument '--socket=1'\n/);
});

// The client closes its end of the server's output: the next write fails,
// and the server ends with status 1 (not by SIGPIPE) while its input is open.
test('a client that closes its end of the output', { timeout: 60000 }, async () => {
  const child = spawn(server, [], { stdio: ['pipe', 'pipe', 'inherit'] });
  children.push(child);
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  child.stdout.destroy();
  child.stdin.write(frame(init));
  assert.deepEqual(await exited, { code: 1, signal: null });
  child.stdin.destroy();
});

// A client that sends edits and reads nothing: once the server's writes
// block, it takes no more than a few of them (the client's writes wait), so
// that its memory stays flat however many are sent. Read again, it answers
// the newest version.
test('a client that stops reading', { timeout: 120000 }, async (t) => {
  if (!fs.existsSync('/proc/self/status')) return t.skip('no /proc to read the memory from');
  // Under AddressSanitizer freed memory is held back (256 MB by default)
  // and would count as resident.
  const asan = [process.env.ASAN_OPTIONS, 'quarantine_size_mb=8'].filter(Boolean).join(':');
  const child = spawn(server, [], { stdio: ['pipe', 'pipe', 'inherit'], env: { ...process.env, ASAN_OPTIONS: asan } });
  children.push(child);
  const exited = new Promise((resolve) => child.on('exit', resolve));
  const uri = 'file:///work/config.plist';
  // Of 1 MB, with diagnostics enough to fill the pipe each time.
  const text = withUnknownKeys(large(1 << 20), 2000);
  const typo = text.replace('<key>Timeout</key>', '<key>Timeuot</key>');
  // Under Node the server's own memory (Node's threads, the module's heap)
  // is some 60 MiB more than the native server's whole: a run of it sends
  // more (ORDALINT_LSP_EDITS), so that half of what is sent still tells a
  // memory that stays flat from one that grows with the edits.
  const edits = Number(process.env.ORDALINT_LSP_EDITS || 200);
  const answers = [];
  let reading = false;
  const read = () => {
    reading = true;
    new lsp.StreamMessageReader(child.stdout).listen((m) => answers.push(m));
  };
  const send = async (message) => {
    if (child.stdin.write(frame(message))) return;
    // Written once the server takes it; a server that takes nothing for a
    // second is waiting for its own writes: from then on the client reads.
    const drained = new Promise((resolve) => child.stdin.once('drain', resolve));
    if (!reading && await Promise.race([drained.then(() => true), new Promise((r) => setTimeout(r, 1000, false))]) === false) read();
    await drained;
  };
  await send(init);
  await send({ jsonrpc: '2.0', method: 'textDocument/didOpen', params: { textDocument: { uri, languageId: 'xml', version: 1, text } } });
  for (let version = 2; version <= edits + 1; ++version)
    await send({ jsonrpc: '2.0', method: 'textDocument/didChange',
      params: { textDocument: { uri, version }, contentChanges: [{ text: version % 2 ? typo : text }] } });
  const stalled = reading;
  if (!reading) read();
  const published = [];
  const until = async (done) => {
    for (;;) {
      published.splice(0, published.length,
        ...answers.filter((a) => a.method === 'textDocument/publishDiagnostics').map((a) => a.params));
      if (done()) return;
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
  };
  await until(() => published.some((p) => p.version === edits + 1));
  const peak = Number(/VmHWM:\s+(\d+)/.exec(fs.readFileSync(`/proc/${child.pid}/status`, 'utf8'))[1]) / 1024;
  await send({ jsonrpc: '2.0', id: 2, method: 'shutdown' });
  await until(() => answers.some((a) => a.id === 2));
  await send({ jsonrpc: '2.0', method: 'exit' });
  assert.equal(await exited, 0);
  const sizeMiB = (edits * text.length) >> 20;
  // 24 MiB here; under the sanitizers about 70.
  assert.ok(peak < sizeMiB / 2, `peak resident memory ${peak.toFixed(0)} MiB after ${sizeMiB} MiB of edits`);
  assert.ok(stalled, 'the server read every edit while nothing read its output');
  const versions = published.map((p) => p.version);
  assert.deepEqual(versions, [...versions].sort((a, b) => a - b), 'versions in order');
  const last = published[published.length - 1];
  assert.equal(last.version, edits + 1);
  assert.equal(last.diagnostics.length, 2002);
  assert.equal(last.diagnostics.filter((d) => d.message.includes('/Boot/Timeuot:')).length, 1, 'the newest text, with its typo');
});
