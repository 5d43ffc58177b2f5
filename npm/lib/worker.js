'use strict';
// The worker of run.js: a run of a program that writes temporary files, or
// the language server. The server waits for input, takes every chunk that
// has arrived by then, and has the module handle what they hold as one
// batch, so that of several queued edits only the newest text is checked.
// Either ends the worker, and so the process, with the program's status; a
// module that cannot be made is the worker's error, which the main thread
// says.
const { workerData, receiveMessageOnPort } = require('worker_threads');
const { load, main } = require('./run.js');

const { name, port } = workerData;
if (!workerData.serve) {
  load(name, { pendingLock: workerData.lock, pendingPort: port })
    .then((program) => main(program, name, workerData.args.map((a) => Buffer.from(a))));
} else {
  load(name).then((program) => {
    program._ordalint_lsp_start();
    let ended = false;
    const feed = (chunk) => {
      if (chunk === null) {
        ended = true;
        return;
      }
      // The room first: making it may grow the memory, and so renew HEAPU8.
      const at = program._ordalint_lsp_input(chunk.length);
      program.HEAPU8.set(chunk, at);
      program._ordalint_lsp_feed(chunk.length);
    };
    const batch = (first) => {
      feed(first);
      for (let next; !ended && (next = receiveMessageOnPort(port)) !== undefined;) feed(next.message);
      const status = program._ordalint_lsp_handle(ended ? 1 : 0);
      if (status >= 0) process.exit(status);
      port.once('message', batch);
    };
    port.once('message', batch);
  });
}
