'use strict';
// The workers of run.js: the language server (see serve there), or a run of
// a program that writes temporary files, under the lock that run.js shares.
// Either ends the worker, and so the process, with the program's status; a
// module that cannot be made is the worker's error, which the main thread
// says.
const { workerData } = require('worker_threads');
const { load, main, serveHere } = require('./run.js');

const { name, port } = workerData;
if (workerData.serve) {
  load(name).then((program) => serveHere(program, port));
} else {
  load(name, { pendingLock: workerData.lock, pendingPort: port })
    .then((program) => main(program, name, workerData.args.map((a) => Buffer.from(a))));
}
