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

// Standard input, output and error as the native program meets them: a read
// or write that would block (on a stream that another process made
// non-blocking) waits and is made again; a write to a closed pipe ends the
// program with SIGPIPE's status, silently (Node ignores the signal itself);
// on Windows the end of a pipe is the end of the input.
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
    if (e.code === 'EPIPE' && fd > 0) process.exit(128 + 13);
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
  return create({ wasmBinary: fs.readFileSync(path.join(__dirname, `${name}.wasm`)), ...extra });
}

// The program in a worker (worker.js), given data and a port to talk over;
// the process ends with the worker's status.
function inWorker(name, data) {
  const { Worker, MessageChannel } = require('worker_threads');
  const { port1, port2 } = new MessageChannel();
  const worker = new Worker(path.join(__dirname, 'worker.js'),
    { workerData: { name, port: port2, ...data }, transferList: [port2] });
  worker.on('exit', (status) => process.exit(status));
  worker.on('error', (e) => failed(name, e));
  return port1;
}

// The language server: its module runs in a worker, so that this thread goes
// on reading standard input while a text is checked, as the native server's
// reading thread does; the worker then takes all that arrived as one batch.
function serve() {
  const port = inWorker('ordalint-lsp', { serve: true });
  process.stdin.on('data', (chunk) => port.postMessage(chunk));
  // A read that fails ends the input, as it does for the native server.
  const end = () => port.postMessage(null);
  process.stdin.on('end', end);
  process.stdin.on('error', end);
}

// A run that writes temporary files (--fix): the program in a worker, since
// a signal cannot stop WebAssembly midway, and Ctrl-C and SIGTERM taken here:
// under the worker's lock of its temporary files (see PendingFiles_node.cpp),
// every file it has told of is known, and removed before the process ends
// with 130 or 143, as the native program's own.
function withInterruptions(name, args) {
  const { receiveMessageOnPort } = require('worker_threads');
  const lock = new Int32Array(new SharedArrayBuffer(4));
  const port = inWorker(name, { args, lock });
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

function run(name) {
  const args = argumentBytes();
  if (name === 'ordalint-lsp' && args.every((a) => a.toString('latin1') === '--stdio')) return serve();
  if (name === 'ordalint-each' && args.some((a) => a.toString('latin1') === '--fix')) return withInterruptions(name, args);
  load(name).then((program) => main(program, name, args), (e) => failed(name, e));
  return undefined;
}

module.exports = { run, load, main, failed };
