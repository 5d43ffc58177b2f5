// Talking to the worker that owns the engine. Two kinds of traffic: the
// language server's messages (a transport for the editor's client, which
// hands the worker everything sent while it was busy as one batch, so that
// of several edits only the newest text is checked), and the engine's own
// calls on a text's bytes: check (the report of those bytes, for a file that
// is not UTF-8 and for "copy report"), fixAll (the text ordalint-each
// --fix would write), redact, and compare (ordalint-each --compare's text
// of two files).
//
// The served page starts the worker from its own script file, worker.js;
// the one-file build (ordalint.html) has the worker's scripts inside it and
// starts it from a Blob, which only that page's policy allows. The module's
// bytes are read once, at load; a worker that stopped is replaced from them.

let sources = null; // { workerUrl, wasm }
let worker = null;
let workerReady = null;
let pending = new Map(); // id -> resolve, for the engine's calls
let nextId = 1;
let schemaText = null; // the description of the schema, from the first worker
let lastFailure = null;
let lastBatch = null; // the time and memory of the server's last batch
let workerStarted = false; // the worker has its engine: messages can go

// The server's side of the transport: what the client sent and the worker
// has not yet been given, whether a batch is being handled, and who listens.
const lsp = { queue: [], busy: false, listeners: [], lineBreak: '\n', onStopped: null };

// The one-file build's engine: data blocks (never run) holding the worker's
// script and the module, deflated, in Base64.
async function embeddedSources() {
  const workerBlock = document.getElementById('engine-worker');
  if (!workerBlock) return null;
  const binary = atob(document.getElementById('engine-module').textContent);
  const deflated = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) deflated[i] = binary.charCodeAt(i);
  const inflated = new Blob([deflated]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  const wasm = await new Response(inflated).arrayBuffer();
  const blob = new Blob([workerBlock.textContent], { type: 'text/javascript' });
  return { workerUrl: URL.createObjectURL(blob), wasm };
}

async function loadSources() {
  const embedded = await embeddedSources();
  if (embedded) return embedded;
  const response = await fetch('ordalint.wasm');
  if (!response.ok) throw new Error(`${response.url}: ${response.status} ${response.statusText}`);
  return { workerUrl: 'worker.js', wasm: await response.arrayBuffer() };
}

function settle(id, answer) {
  const resolve = pending.get(id);
  if (!resolve) return;
  pending.delete(id);
  resolve(answer);
}

function startWorker() {
  worker = new Worker(sources.workerUrl);
  lsp.busy = false;
  workerStarted = false;
  workerReady = new Promise((resolve, reject) => {
    worker.onmessage = (event) => {
      const message = event.data;
      if (message.type === 'ready') {
        if (schemaText === null) schemaText = message.schema;
        workerStarted = true;
        resolve();
        // What the editor sent while the engine loaded.
        flush();
      } else if (message.type === 'broken') {
        reject(new Error(message.message));
      } else if (message.type === 'lsp') {
        lsp.busy = false;
        lastBatch = { milliseconds: message.milliseconds, memory: message.memory };
        if (message.failure) {
          lastFailure = message;
          stopped(message);
          return;
        }
        for (const body of message.bodies) for (const listener of lsp.listeners) listener(body);
        flush();
      } else if (message.type === 'result') {
        // A call that stopped leaves the engine unusable: the next call gets
        // a new one.
        if (message.stopped) stopped(message);
        settle(message.id, message);
      }
    };
    // A worker that dies (out of memory while growing its heap, for one)
    // sends no message; its error answers whatever it was doing.
    worker.onerror = (event) => {
      event.preventDefault();
      const message = { failure: 'worker', message: event.message || 'the worker stopped' };
      reject(new Error(message.message));
      stopped(message);
    };
  });
  // A copy: the first message may detach what it transfers.
  worker.postMessage({ type: 'init', wasm: sources.wasm.slice(0) });
}

// The engine stopped: every call waiting gets the failure, the server's
// state is gone (the page opens its document again), and a new worker starts.
function stopped(failure) {
  for (const id of [...pending.keys()]) settle(id, Object.assign({ type: 'result', id }, failure));
  lsp.queue = [];
  worker.terminate();
  startWorker();
  if (lsp.onStopped) lsp.onStopped(failure);
}

function flush() {
  if (lsp.busy || lsp.queue.length === 0 || worker === null || !workerStarted) return;
  lsp.busy = true;
  const bodies = lsp.queue;
  lsp.queue = [];
  worker.postMessage({ type: 'lsp', bodies, lineBreak: lsp.lineBreak });
}

// Loads the engine; resolves when the first worker is ready.
export async function load() {
  sources = await loadSources();
  startWorker();
  return workerReady;
}

// The schema's description (ordalint-each --schema), once loaded.
export function schema() {
  return schemaText === null ? null : JSON.parse(schemaText);
}

// The transport of @codemirror/lsp-client. What is sent in one task goes
// over as one batch, and nothing more while the worker handles it.
export const transport = {
  send(body) {
    lsp.queue.push(body);
    // In a task of its own: a large text is not also posted in the task
    // that made its message.
    if (lsp.queue.length === 1) setTimeout(flush, 0);
  },
  subscribe(listener) { lsp.listeners.push(listener); },
  unsubscribe(listener) { lsp.listeners = lsp.listeners.filter((l) => l !== listener); },
};

// The line break of the file in the editor: the server is given the text
// with it, as it will be saved (the editor keeps line feeds).
export function setLineBreak(lineBreak) {
  lsp.lineBreak = lineBreak;
}

// Called with the failure when the engine stops under the server.
export function onServerStopped(callback) {
  lsp.onStopped = callback;
}

// bytes: an ArrayBuffer, handed over to the worker (it is detached here).
// Gives { status, report, json, text, fixable } or { failure, message }.
export function check(bytes, name) {
  return ask({ type: 'check', bytes, name });
}

// Every sure fix of the text, as ordalint-each --fix makes them: { made,
// fixed (an ArrayBuffer) } or { failure, message }.
export function fixAll(bytes, name) {
  return ask({ type: 'fixAll', bytes, name });
}

// The text with every value that identifies one machine replaced by a
// placeholder: { redacted (an ArrayBuffer), count } or { failure, message }.
export function redact(bytes) {
  return ask({ type: 'redact', bytes, name: 'config.plist' });
}

// older and newer (ArrayBuffers, handed over) compared as ordalint-each
// --compare OLD NEW compares them, in its text or (json) its JSON: { status
// (its exit status), compared (what it prints; on standard error when status
// is 2) } or { failure, message }.
export function compare(older, oldName, newer, newName, json) {
  return ask({ type: 'compare', older, oldName, bytes: newer, name: newName, json }, [older, newer]);
}

async function ask(message, transfer = [message.bytes]) {
  await workerReady;
  const id = nextId++;
  return new Promise((resolve) => {
    pending.set(id, resolve);
    worker.postMessage(Object.assign({ id }, message), transfer);
  });
}

// For the tests and the benchmark: the last failure of the server's
// batches; the time the last batch took in the worker and the memory of the
// engine after it.
export function failure() {
  return lastFailure;
}

export function lastBatchFigures() {
  return lastBatch;
}
