// Two builds of the server over the same streams of messages, one stream per
// file: open, pulled diagnostics, a whole and an incremental change, the
// outline, the code actions of the whole text, hover, completion, a save.
// Answers are compared by request, byte for byte; each difference is
// counted by method, with its first files.
//   node compare-servers.mjs OLD_SERVER NEW_SERVER JOBS DIR_OR_LIST...
// A DIR is every .plist in it; a file holding paths, one a line, those.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const [oldServer, newServer, jobs, ...sources] = process.argv.slice(2);
const files = sources.flatMap((s) => fs.statSync(s).isDirectory()
  ? fs.readdirSync(s).filter((f) => f.endsWith('.plist')).sort().map((f) => path.join(s, f))
  : fs.readFileSync(s, 'utf8').split('\n').filter(Boolean));
const frame = (m) => {
  const b = Buffer.from(JSON.stringify(m));
  return Buffer.concat([Buffer.from(`Content-Length: ${b.length}\r\n\r\n`), b]);
};
const methods = ['initialize', 'diagnostic', 'diagnostic', 'diagnostic', 'documentSymbol', 'codeAction', 'hover',
  'completion', 'diagnostic', 'shutdown'];

function stream(text, index) {
  const uri = 'file:///nowhere/config.plist';
  const td = { uri };
  const lines = text.split('\n').length;
  const general = index % 2 ? { positionEncodings: ['utf-8'] } : {};
  const m = [
    { jsonrpc: '2.0', id: 1, method: 'initialize', params: { capabilities: { general, textDocument: { diagnostic: {} } } } },
    { jsonrpc: '2.0', method: 'textDocument/didOpen', params: { textDocument: { uri, languageId: 'xml', version: 1, text } } },
    { jsonrpc: '2.0', id: 2, method: 'textDocument/diagnostic', params: { textDocument: td } },
    { jsonrpc: '2.0', method: 'textDocument/didChange', params: { textDocument: { uri, version: 2 }, contentChanges: [{ text: text.replace('<key>', '<key>X') }] } },
    { jsonrpc: '2.0', id: 3, method: 'textDocument/diagnostic', params: { textDocument: td } },
    { jsonrpc: '2.0', method: 'textDocument/didChange', params: { textDocument: { uri, version: 3 }, contentChanges: [{ range: { start: { line: 2, character: 1 }, end: { line: 3, character: 0 } }, text: '\t<key>Boot</key>' }] } },
    { jsonrpc: '2.0', id: 4, method: 'textDocument/diagnostic', params: { textDocument: td } },
    { jsonrpc: '2.0', id: 5, method: 'textDocument/documentSymbol', params: { textDocument: td } },
    { jsonrpc: '2.0', id: 6, method: 'textDocument/codeAction', params: { textDocument: td, range: { start: { line: 0, character: 0 }, end: { line: lines, character: 0 } }, context: { diagnostics: [] } } },
    { jsonrpc: '2.0', id: 7, method: 'textDocument/hover', params: { textDocument: td, position: { line: 4, character: 7 } } },
    { jsonrpc: '2.0', id: 8, method: 'textDocument/completion', params: { textDocument: td, position: { line: 4, character: 1 } } },
    { jsonrpc: '2.0', method: 'textDocument/didSave', params: { textDocument: td, text } },
    { jsonrpc: '2.0', id: 9, method: 'textDocument/diagnostic', params: { textDocument: td } },
    { jsonrpc: '2.0', id: 10, method: 'shutdown' }, { jsonrpc: '2.0', method: 'exit' },
  ];
  return Buffer.concat(m.map(frame));
}

function run(server, input) {
  return new Promise((resolve) => {
    const child = spawn(server, [], { stdio: ['pipe', 'pipe', 'pipe'] });
    const out = [], err = [];
    child.stdout.on('data', (d) => out.push(d));
    child.stderr.on('data', (d) => err.push(d));
    child.on('close', (code, signal) => resolve({ out: Buffer.concat(out), err: Buffer.concat(err), code, signal }));
    child.stdin.on('error', () => {});
    child.stdin.end(input);
  });
}

// The bodies of a stream, by the id they answer ('-' and their order for the rest).
function bodies(bytes) {
  const found = new Map();
  let at = 0, other = 0;
  while (at < bytes.length) {
    const end = bytes.indexOf('\r\n\r\n', at);
    const length = Number(/Content-Length: (\d+)/.exec(bytes.subarray(at, end).toString())[1]);
    const body = bytes.subarray(end + 4, end + 4 + length).toString();
    at = end + 4 + length;
    const id = JSON.parse(body).id;
    found.set(id === undefined ? `-${other++}` : id, body);
  }
  return found;
}

const differences = new Map(); // method -> files
let done = 0, bytes = 0;
const queue = files.map((f, i) => [f, i]);
async function worker() {
  for (let next; (next = queue.shift()) !== undefined;) {
    const [file, index] = next;
    const input = stream(fs.readFileSync(file, 'utf8'), index);
    bytes += input.length;
    const [a, b] = [await run(oldServer, input), await run(newServer, input)];
    const note = (what) => {
      if (!differences.has(what)) differences.set(what, []);
      differences.get(what).push(file);
    };
    if (a.code !== b.code || a.signal !== b.signal || !a.err.equals(b.err)) note('status or standard error');
    const [x, y] = [bodies(a.out), bodies(b.out)];
    for (const id of new Set([...x.keys(), ...y.keys()])) {
      if (x.get(id) === y.get(id)) continue;
      note(typeof id === 'number' ? `${methods[id - 1]} (id ${id})` : `notification ${id}`);
    }
    ++done;
  }
}
await Promise.all(Array.from({ length: Number(jobs) }, worker));
console.log(`compared ${done} files (${(bytes / 1e6).toFixed(0)} MB of messages)`);
for (const [what, list] of [...differences].sort()) console.log(`  ${what}: ${list.length} files, e.g. ${list.slice(0, 3).join(' ')}`);
if (differences.size === 0) console.log('  no difference');
// Every file that differed in anything but initialize, one a line, for a closer look.
if (process.env.DIFFERED) {
  const differed = new Set([...differences].filter(([what]) => !what.startsWith('initialize')).flatMap(([, list]) => list));
  fs.writeFileSync(process.env.DIFFERED, [...differed].join('\n') + '\n');
}
