'use strict';
// Runs one of ordalint's programs, compiled to WebAssembly, as its native
// build runs: the command line's arguments as their bytes, files through
// Node's fs, standard output and error written as they are, the program's
// exit status. ordalint-lsp with no argument but --stdio is the language
// server.
const fs = require('fs');
const path = require('path');

// The arguments as bytes. process.argv holds them as text, in which a byte
// that is not UTF-8 (a Latin-1 file name) is lost; Linux keeps them as given
// in /proc/self/cmdline, which ends with them. Those are taken when they read
// as the same text.
function argumentBytes() {
  const args = process.argv.slice(2);
  const given = args.map((a) => Buffer.from(a));
  let raw;
  try {
    raw = fs.readFileSync('/proc/self/cmdline');
  } catch {
    return given;
  }
  const parts = [];
  for (let start = 0, end; (end = raw.indexOf(0, start)) >= 0; start = end + 1) parts.push(raw.subarray(start, end));
  if (parts.length < args.length) return given;
  const tail = parts.slice(parts.length - args.length);
  return tail.every((bytes, i) => bytes.toString() === args[i]) ? tail : given;
}

// Whether a write to a closed pipe ends the process: the program's, once it
// is loaded.
let closedPipeEnds = () => true;

// Standard input, output and error as the native program meets them: a read
// or write that would block (on a stream that another process made
// non-blocking) waits and is made again; a write to a closed pipe ends the
// program with SIGPIPE's status, silently, unless the program set the signal
// aside (Node ignores it itself); on Windows the end of a pipe is the end of
// the input.
function blockingStandardStreams() {
  const pause = new Int32Array(new SharedArrayBuffer(4));
  const wrap = (call, onError) => function (fd, ...rest) {
    for (let wait = 1; ; wait = Math.min(wait * 2, 16)) {
      try {
        return call.call(fs, fd, ...rest);
      } catch (e) {
        if (fd > 2) throw e;
        if (e.code !== 'EAGAIN') return onError(e, fd);
        Atomics.wait(pause, 0, 0, wait);
      }
    }
  };
  fs.readSync = wrap(fs.readSync, (e) => {
    if (e.code === 'EOF') return 0;
    throw e;
  });
  fs.writeSync = wrap(fs.writeSync, (e, fd) => {
    if (e.code === 'EPIPE' && fd > 0 && closedPipeEnds()) process.exit(128 + 13);
    throw e;
  });
}

// Calls the program's main with args, in the module's memory: the pointers,
// then the strings. It ends the process (or the worker) with its status.
function main(program, name, args) {
  const all = [Buffer.from(name), ...args];
  const size = all.reduce((n, b) => n + b.length + 1, 4 * (all.length + 1));
  const base = program._malloc(size);
  let at = base + 4 * (all.length + 1);
  all.forEach((bytes, i) => {
    program.HEAPU32[(base >> 2) + i] = at;
    program.HEAPU8.set(bytes, at);
    program.HEAPU8[at + bytes.length] = 0;
    at += bytes.length + 1;
  });
  program.HEAPU32[(base >> 2) + all.length] = 0;
  program._ordalint_main(all.length, base);
}

// The module could not be made (too little memory for it): said in a line,
// not with Node's listing of the code; written at once, since a worker's
// process.stderr would pass it on only after the exit.
function failed(name, e) {
  fs.writeSync(2, `${name}: ${e && e.message ? e.message : e}\n`);
  process.exit(1);
}

// The program's module, with the standard streams made blocking; what is in
// extra goes to the module (see worker.js).
function load(name, extra = {}) {
  blockingStandardStreams();
  const create = require(`./${name}.js`);
  return create({ wasmBinary: fs.readFileSync(path.join(__dirname, `${name}.wasm`)), ...extra }).then((program) => {
    closedPipeEnds = () => program._ordalint_closed_pipe_ends() !== 0;
    return program;
  });
}

// A worker (worker.js), given data and a port to talk over.
function startWorker(data) {
  const { Worker, MessageChannel } = require('worker_threads');
  const { port1, port2 } = new MessageChannel();
  const worker = new Worker(path.join(__dirname, 'worker.js'),
    { workerData: { port: port2, ...data }, transferList: [port2] });
  return { worker, port: port1 };
}

// The language server: its module in a worker, so that this thread goes on
// reading standard input while a text is checked, as the native server's
// reading thread does. What is read goes into a ring of memory that both
// share, the size of the server's inbox, and no more is read while it is
// full, so that a client that sends faster than the server answers, or that
// stops reading the answers, meets a full pipe; the worker takes all that the
// ring holds as one batch, so that of several queued edits only the newest
// text is checked. (No thread waits in a read of its own: Node would wait
// for it at the exit.) The worker's status is the process's.
function serve() {
  const { worker, port } = startWorker({ name: 'ordalint-lsp', serve: true });
  worker.on('exit', (status) => process.exit(status));
  worker.on('error', (e) => failed('ordalint-lsp', e));
  port.once('message', ({ ring }) => {
    const { control, bytes } = ringViews(ring);
    const capacity = bytes.length;
    const queue = [];
    let at = 0;
    let ending = false;
    const told = () => {
      Atomics.add(control, EVENTS, 1);
      Atomics.notify(control, EVENTS);
    };
    // What was read, into the ring while it has room; then, at the input's
    // end, the end.
    const put = () => {
      while (queue.length > 0) {
        const free = capacity - Atomics.load(control, HELD);
        if (free === 0) {
          // Told of room once the worker has taken some, asked before a last look.
          Atomics.store(control, WANT_ROOM, 1);
          if (Atomics.load(control, HELD) === capacity) {
            process.stdin.pause();
            return;
          }
          continue;
        }
        const chunk = queue[0];
        const n = Math.min(free, chunk.length, capacity - at);
        bytes.set(chunk.subarray(0, n), at);
        at = (at + n) % capacity;
        Atomics.add(control, HELD, n);
        told();
        if (n === chunk.length) queue.shift();
        else queue[0] = chunk.subarray(n);
      }
      if (ending) {
        Atomics.store(control, ENDED, 1);
        told();
      } else {
        process.stdin.resume();
      }
    };
    port.on('message', put);
    process.stdin.on('data', (chunk) => {
      queue.push(chunk);
      put();
    });
    // A read that fails ends the input, as it does for the native server.
    const end = () => {
      ending = true;
      put();
    };
    process.stdin.on('end', end);
    process.stdin.on('error', end);
  });
}

// The ring of serve(): control [bytes held, events, ended, room wanted],
// then the bytes.
const HELD = 0;
const EVENTS = 1;
const ENDED = 2;
const WANT_ROOM = 3;
function ringViews(ring) {
  return { control: new Int32Array(ring, 0, 4), bytes: new Uint8Array(ring, 16) };
}

// The worker's side of serve(): waits for bytes in the ring (or the end),
// takes them all, has the module handle them, and ends with the server.
function serveHere(program, port) {
  const capacity = program._ordalint_lsp_start();
  const ring = new SharedArrayBuffer(16 + capacity);
  const { control, bytes } = ringViews(ring);
  port.postMessage({ ring });
  let at = 0;
  for (;;) {
    const events = Atomics.load(control, EVENTS);
    const held = Atomics.load(control, HELD);
    const ended = Atomics.load(control, ENDED) !== 0;
    if (held === 0 && !ended) {
      Atomics.wait(control, EVENTS, events);
      continue;
    }
    if (held > 0) {
      // The room first: making it may grow the memory, and so renew HEAPU8.
      const into = program._ordalint_lsp_input(held);
      const first = Math.min(held, capacity - at);
      program.HEAPU8.set(bytes.subarray(at, at + first), into);
      program.HEAPU8.set(bytes.subarray(0, held - first), into + first);
      at = (at + held) % capacity;
      Atomics.sub(control, HELD, held);
      if (Atomics.exchange(control, WANT_ROOM, 0) !== 0) port.postMessage('room');
      program._ordalint_lsp_feed(held);
    } else {
      program._ordalint_lsp_feed(0);
    }
    const status = program._ordalint_lsp_handle();
    if (status >= 0) process.exit(status);
  }
}

// A run that writes temporary files (--fix): the program in a worker, which
// ends the process with its status, since a signal cannot stop WebAssembly
// midway, and Ctrl-C and SIGTERM taken here:
// under the worker's lock of its temporary files (see PendingFiles_node.cpp),
// every file it has told of is known, and removed before the process ends
// with 130 or 143, as the native program's own.
function withInterruptions(name, args) {
  const { receiveMessageOnPort } = require('worker_threads');
  const lock = new Int32Array(new SharedArrayBuffer(4));
  const { worker, port } = startWorker({ name, args, lock });
  worker.on('exit', (status) => process.exit(status));
  worker.on('error', (e) => failed(name, e));
  const pending = new Set();
  const take = ({ path: file, noted }) => (noted ? pending.add(file) : pending.delete(file));
  port.on('message', take);
  const interrupted = (status) => () => {
    while (Atomics.compareExchange(lock, 0, 0, 1) !== 0) Atomics.wait(lock, 0, 1);
    for (let next; (next = receiveMessageOnPort(port)) !== undefined;) take(next.message);
    for (const file of pending) {
      try {
        fs.unlinkSync(file);
      } catch {
        // gone already
      }
    }
    process.exit(status);
  };
  process.on('SIGINT', interrupted(130));
  process.on('SIGTERM', interrupted(143));
}

// Whether the server's arguments ask for the server itself: --stdio, and the
// client's process number, which the native server takes and leaves too.
function serverArguments(args) {
  const words = args.map((a) => a.toString('latin1'));
  return words.every((word, i) => word === '--stdio' || word.startsWith('--clientProcessId=') ||
    (word === '--clientProcessId' && i + 1 < words.length) || words[i - 1] === '--clientProcessId');
}

function run(name) {
  const args = argumentBytes();
  if (name === 'ordalint-lsp' && serverArguments(args)) return serve();
  if (name === 'ordalint-each' && args.some((a) => a.toString('latin1') === '--fix')) return withInterruptions(name, args);
  load(name).then((program) => main(program, name, args), (e) => failed(name, e));
  return undefined;
}

module.exports = { run, load, main, serveHere };
