// Talking to the worker that owns the engine. The page's only way to check
// a text, or to fix one finding: check(bytes, name) and fix(bytes, name,
// finding) resolve with the worker's answer. The engine's files are fetched
// once, at load, or read from the page itself when it is the one-file build
// (ordalint.html, which embeds them); a worker that is cancelled or that
// stopped is replaced from those bytes, without another request.

let sources = null; // { workerUrl, wasm }
let worker = null;
let workerReady = null;
let pending = null; // { id, resolve }
let nextId = 1;
let schemaText = null; // the description of the schema, from the first worker

// The one-file build's engine: a data block (never run) holding the three
// scripts' texts and the module in Base64.
function embeddedSources() {
  const block = document.getElementById('embedded-engine');
  if (!block) return null;
  const files = JSON.parse(block.textContent);
  const binary = atob(files.wasm);
  const wasm = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) wasm[i] = binary.charCodeAt(i);
  return { glue: files.glue, heap: files.heap, worker: files.worker, wasm: wasm.buffer };
}

async function fetchSources() {
  const [glue, heap, worker, wasm] = await Promise.all([
    fetch('ordalint.js').then(expectOk).then((r) => r.text()),
    fetch('heap.js').then(expectOk).then((r) => r.text()),
    fetch('worker.js').then(expectOk).then((r) => r.text()),
    fetch('ordalint.wasm').then(expectOk).then((r) => r.arrayBuffer()),
  ]);
  return { glue, heap, worker, wasm };
}

async function loadSources() {
  const files = embeddedSources() || await fetchSources();
  const blob = new Blob([files.glue, '\n', files.heap, '\n', files.worker], { type: 'text/javascript' });
  return { workerUrl: URL.createObjectURL(blob), wasm: files.wasm };
}

function expectOk(response) {
  if (!response.ok) throw new Error(`${response.url}: ${response.status} ${response.statusText}`);
  return response;
}

function startWorker() {
  worker = new Worker(sources.workerUrl);
  workerReady = new Promise((resolve, reject) => {
    worker.onmessage = (event) => {
      const message = event.data;
      if (message.type === 'ready') {
        if (schemaText === null) schemaText = message.schema;
        resolve();
      }
      else if (message.type === 'broken') reject(new Error(message.message));
      else if (message.type === 'result' && pending && pending.id === message.id) {
        const done = pending;
        pending = null;
        // A check that stopped leaves the engine unusable: the next check
        // gets a new one.
        if (message.stopped) replaceWorker();
        done.resolve(message);
      }
    };
    // A worker that dies (out of memory while growing its heap, for one)
    // sends no message; its error is the answer to the check it was doing.
    worker.onerror = (event) => {
      event.preventDefault();
      const message = event.message || 'the worker stopped';
      reject(new Error(message));
      if (pending) {
        const done = pending;
        pending = null;
        replaceWorker();
        done.resolve({ type: 'result', id: done.id, failure: 'worker', message });
      }
    };
  });
  // A copy: the first message may detach what it transfers.
  worker.postMessage({ type: 'init', wasm: sources.wasm.slice(0) });
}

function replaceWorker() {
  if (worker) worker.terminate();
  startWorker();
}

// Loads the engine; resolves when the first worker is ready to check.
export async function load() {
  sources = await loadSources();
  startWorker();
  return workerReady;
}

// The schema's description (ordalint-each --schema), once loaded.
export function schema() {
  return schemaText === null ? null : JSON.parse(schemaText);
}

// bytes: an ArrayBuffer, handed over to the worker (it is detached here).
export function check(bytes, name) {
  return ask({ type: 'check', bytes, name });
}

// The fix of one finding of bytes's report (its index), made by the engine:
// the answer has made, and when it is true, the fixed text (fixed, an
// ArrayBuffer) and its report as check gives it.
export function fix(bytes, name, finding) {
  return ask({ type: 'fix', bytes, name, finding });
}

async function ask(message) {
  if (pending) cancel();
  await workerReady;
  const id = nextId++;
  return new Promise((resolve) => {
    pending = { id, resolve };
    worker.postMessage(Object.assign({ id }, message), [message.bytes]);
  });
}

// Stops the check in progress: its worker is ended and a fresh one started.
export function cancel() {
  if (!pending) return;
  const done = pending;
  pending = null;
  replaceWorker();
  done.resolve({ type: 'result', id: done.id, failure: 'cancelled' });
}
