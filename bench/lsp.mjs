// The figures of bench/lsp: see there.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const lsp = require('vscode-languageserver-protocol/node');
const [server, ordalint, small, large, edits, runs] = process.argv.slice(2);

const child = spawn(server, [], { stdio: ['pipe', 'pipe', 'inherit'] });
const connection = lsp.createProtocolConnection(new lsp.StreamMessageReader(child.stdout), new lsp.StreamMessageWriter(child.stdin));
let waiting = null;
const serverTimes = [];
connection.onNotification(lsp.LogTraceNotification.type, ({ message }) => {
  const m = / (\d+) us after its batch$/.exec(message);
  if (m) serverTimes.push(Number(m[1]) / 1000);
});
connection.onNotification(lsp.PublishDiagnosticsNotification.type, (params) => {
  if (waiting && params.uri === waiting.uri && params.version === waiting.version) {
    const w = waiting;
    waiting = null;
    w.resolve(params.diagnostics);
  }
});
connection.listen();
await connection.sendRequest(lsp.InitializeRequest.type, { processId: process.pid, rootUri: null, capabilities: {}, trace: 'messages' });
connection.sendNotification(lsp.InitializedNotification.type, {});

const diagnosticsOf = (uri, version) => new Promise((resolve) => { waiting = { uri, version, resolve }; });
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];
const rss = () => Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${child.pid}/status`, 'utf8'))[1]) / 1024;

// One edit: a key's name changed back and forth, so every other version has
// a finding more.
async function edit(uri, version, text, lines) {
  const line = lines.findIndex((l) => l.includes('<key>Timeout</key>'));
  const at = lines[line].indexOf('Timeout');
  const to = version % 2 ? 'Timeuot' : 'Timeout';
  const done = diagnosticsOf(uri, version);
  const sent = performance.now();
  connection.sendNotification(lsp.DidChangeTextDocumentNotification.type, {
    textDocument: { uri, version },
    contentChanges: [{ range: { start: { line, character: at }, end: { line, character: at + 7 } }, text: to }],
  });
  await done;
  return performance.now() - sent;
}

async function openDocument(uri, text) {
  const done = diagnosticsOf(uri, 1);
  connection.sendNotification(lsp.DidOpenTextDocumentNotification.type, { textDocument: { uri, languageId: 'xml', version: 1, text } });
  return done;
}

// 40 KB: edits one after another.
{
  const text = fs.readFileSync(small, 'utf8');
  const lines = text.split('\n');
  if (!lines.some((l) => l.includes('<key>Timeout</key>'))) throw new Error('no Timeout key in the 40 KB file');
  const uri = 'file:///bench/small/config.plist';
  await openDocument(uri, text);
  serverTimes.length = 0;
  const client = [];
  let rssAfter100 = 0;
  for (let v = 2; v <= Number(edits) + 1; ++v) {
    client.push(await edit(uri, v, text, lines));
    if (v === 101) rssAfter100 = rss();
  }
  const rssAfterAll = rss();
  console.log(`40 KB (${text.length} bytes), ${edits} edits: diagnostics sent ${median(serverTimes).toFixed(3)} ms after the didChange` +
    ` (median; 95th percentile ${percentile(serverTimes, 0.95).toFixed(3)} ms; server time, target 2 ms);` +
    ` seen by the client after ${median(client).toFixed(3)} ms`);
  console.log(`resident memory after 100 edits ${rssAfter100.toFixed(1)} MiB, after ${edits} ${rssAfterAll.toFixed(1)} MiB` +
    ` (${(100 * (rssAfterAll - rssAfter100) / rssAfter100).toFixed(1)} %; target within 10 %)`);
}

// 10 MB: an edit as editors send it (incremental), against ordalint on the
// file; then the whole text sent again, whose JSON alone takes the library
// longer to read than ordalint takes to check it.
{
  const text = fs.readFileSync(large, 'utf8');
  const lines = text.split('\n');
  const uri = 'file:///bench/large/config.plist';
  await openDocument(uri, text);
  const times = [];
  let v = 2;
  for (; v < 2 + Number(runs); ++v) {
    serverTimes.length = 0;
    await edit(uri, v, text, lines);
    times.push(serverTimes[0]);
  }
  const full = [];
  for (const end = v + Number(runs); v < end; ++v) {
    serverTimes.length = 0;
    const done = diagnosticsOf(uri, v);
    connection.sendNotification(lsp.DidChangeTextDocumentNotification.type,
      { textDocument: { uri, version: v }, contentChanges: [{ text: v % 2 ? text : text.replace('Timeout', 'Timeuot') }] });
    await done;
    full.push(serverTimes[0]);
  }
  const alone = [];
  for (let i = 0; i < Number(runs); ++i) {
    const start = performance.now();
    spawnSync(ordalint, [large], { stdio: 'ignore' });
    alone.push(performance.now() - start);
  }
  console.log(`10 MB (${text.length} bytes): diagnostics ${median(times).toFixed(1)} ms after an edit's didChange (server time, median of ${runs});` +
    ` ordalint ${median(alone).toFixed(1)} ms; ratio ${(median(times) / median(alone)).toFixed(2)} (target at most 1.5)`);
  console.log(`10 MB sent whole in the didChange: ${median(full).toFixed(1)} ms (ratio ${(median(full) / median(alone)).toFixed(2)})`);
}

await connection.sendRequest(lsp.ShutdownRequest.type);
connection.sendNotification(lsp.ExitNotification.type);
