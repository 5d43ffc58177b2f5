'use strict';
// The language server's worker (see run.js): waits for input, takes every
// chunk that has arrived by then, and has the module handle what they hold
// as one batch, so that of several queued edits only the newest text is
// checked. Ends the worker, and so the process, with the server's status.
const { workerData, receiveMessageOnPort } = require('worker_threads');
const { load, failed } = require('./run.js');

const port = workerData.port;
load('ordalint-lsp').then((program) => {
  program._ordalint_lsp_start();
  let ended = false;
  const feed = (chunk) => {
    if (chunk === null) {
      ended = true;
      return;
    }
    program.HEAPU8.set(chunk, program._ordalint_lsp_input(chunk.length));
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
}, (e) => failed('ordalint-lsp', e));
