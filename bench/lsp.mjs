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

// The server's time for the diagnostics just received: its log comes after them.
async function serverTime() {
  while (serverTimes.length === 0) await new Promise((resolve) => setTimeout(resolve, 1));
  return serverTimes[0];
}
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
    ` (median; 95th percentile ${percentile(serverTimes, 0.95).toFixed(3)} ms, 99th ${percentile(serverTimes, 0.99).toFixed(3)} ms;` +
    ` server time, target 2 ms, 99th under 1 ms); seen by the client after ${median(client).toFixed(3)} ms` +
    ` (99th ${percentile(client, 0.99).toFixed(3)} ms)`);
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
    times.push(await serverTime());
  }
  const full = [];
  for (const end = v + Number(runs); v < end; ++v) {
    serverTimes.length = 0;
    const done = diagnosticsOf(uri, v);
    connection.sendNotification(lsp.DidChangeTextDocumentNotification.type,
      { textDocument: { uri, version: v }, contentChanges: [{ text: v % 2 ? text : text.replace('Timeout', 'Timeuot') }] });
    await done;
    full.push(await serverTime());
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

  // A didOpen of the file, paired with a run of ordalint on it: from the
  // message written (the server has all but the pipe's last bytes) to its
  // diagnostics received, and the server's own time from its batch.
  const opened = [], openServer = [], openAlone = [], ratios = [];
  for (let i = 0; i < Number(runs); ++i) {
    const openUri = `file:///bench/open${i}/config.plist`;
    serverTimes.length = 0;
    const done = diagnosticsOf(openUri, 1);
    await connection.sendNotification(lsp.DidOpenTextDocumentNotification.type,
      { textDocument: { uri: openUri, languageId: 'xml', version: 1, text } });
    const written = performance.now();
    await done;
    opened.push(performance.now() - written);
    openServer.push(await serverTime());
    await connection.sendNotification(lsp.DidCloseTextDocumentNotification.type, { textDocument: { uri: openUri } });
    const start = performance.now();
    spawnSync(ordalint, [large], { stdio: 'ignore' });
    openAlone.push(performance.now() - start);
    ratios.push(opened[i] / openAlone[i]);
  }
  console.log(`10 MB didOpen: first diagnostics ${median(opened).toFixed(1)} ms after the message is written` +
    ` (server time ${median(openServer).toFixed(1)} ms); ordalint ${median(openAlone).toFixed(1)} ms;` +
    ` ratio ${median(ratios).toFixed(2)} (median of ${runs} pairs; target at most 1.5)`);
}

await connection.sendRequest(lsp.ShutdownRequest.type);
connection.sendNotification(lsp.ExitNotification.type);

// A client that sends whole texts of the 40 KB file and reads nothing until
// the server takes no more (a second without a write taken), then reads
// and sends the rest: the server's resident memory when it stopped taking
// edits, and its peak over all of them. For servers given in NOREAD_SERVERS
// too (a build before, say), each on its own line.
for (const noReadServer of [server, ...(process.env.NOREAD_SERVERS || '').split(' ').filter(Boolean)])
  await readNothing(noReadServer, Number(process.env.NOREAD_EDITS || 40000));

async function readNothing(path, count) {
  const text = fs.readFileSync(small, 'utf8');
  const typo = text.replace('<key>Timeout</key>', '<key>Timeuot</key>');
  const noRead = spawn(path, [], { stdio: ['pipe', 'pipe', 'inherit'] });
  const exited = new Promise((resolve) => noRead.on('exit', resolve));
  const status = (name) => Number(new RegExp(`${name}:\\s+(\\d+)`).exec(fs.readFileSync(`/proc/${noRead.pid}/status`, 'utf8'))[1]) / 1024;
  let last = 0, reading = false, stalledAt = null, rssAtStall = 0;
  const uri = 'file:///bench/noread/config.plist';
  const frame = (message) => {
    const body = Buffer.from(JSON.stringify(message));
    return Buffer.concat([Buffer.from(`Content-Length: ${body.length}\r\n\r\n`), body]);
  };
  const read = () => {
    reading = true;
    new lsp.StreamMessageReader(noRead.stdout).listen((m) => {
      if (m.method === 'textDocument/publishDiagnostics' && m.params.version) last = m.params.version;
    });
  };
  const send = async (message, version) => {
    if (noRead.stdin.write(frame(message))) return;
    const drained = new Promise((resolve) => noRead.stdin.once('drain', resolve));
    if (!reading && await Promise.race([drained.then(() => true), new Promise((r) => setTimeout(r, 1000, false))]) === false) {
      stalledAt = version;
      rssAtStall = status('VmRSS');
      read();
    }
    await drained;
  };
  const started = performance.now();
  await send({ jsonrpc: '2.0', id: 1, method: 'initialize', params: { capabilities: {} } }, 0);
  await send({ jsonrpc: '2.0', method: 'textDocument/didOpen', params: { textDocument: { uri, languageId: 'xml', version: 1, text } } }, 1);
  for (let version = 2; version <= count + 1; ++version)
    await send({ jsonrpc: '2.0', method: 'textDocument/didChange',
      params: { textDocument: { uri, version }, contentChanges: [{ text: version % 2 ? typo : text }] } }, version);
  const rssAllSent = status('VmRSS');
  if (!reading) read();
  while (last !== count + 1) await new Promise((resolve) => setTimeout(resolve, 5));
  const peak = status('VmHWM');
  await send({ jsonrpc: '2.0', id: 2, method: 'shutdown' }, 0);
  await send({ jsonrpc: '2.0', method: 'exit' }, 0);
  await exited;
  const mb = (count * text.length / 1e6).toFixed(0);
  console.log(`${path}: ${count} whole-text edits (${mb} MB) sent to a client that reads nothing: ` +
    (stalledAt !== null ? `the server stopped taking them at edit ${stalledAt - 1} with ${rssAtStall.toFixed(1)} MiB resident; `
      : `the server took every one, ${rssAllSent.toFixed(1)} MiB resident after the last; `) +
    `peak ${peak.toFixed(1)} MiB; the last version's diagnostics ${((performance.now() - started) / 1000).toFixed(1)} s after the first edit`);
}
