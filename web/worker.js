// The worker owns the engine: it checks one text at a time, or makes one
// finding's fix in it, and answers with the report (the JSON writer's
// shape), the report's JSON text, ordalint's own text output and the
// findings whose fix is sure; after a fix, with the fixed text too. engine.js builds it from ordalint.js, heap.js
// (the calling convention) and this file, with the module's bytes handed over
// in the first message, so that nothing is fetched once the page has loaded.
/* global createOrdalint, loadOrdalint */
'use strict';

const utf8 = new TextDecoder('utf-8');
let ready = null;

self.onmessage = (event) => {
  const message = event.data;
  if (message.type === 'init') {
    ready = loadOrdalint(createOrdalint, { wasmBinary: message.wasm }).then((engine) => {
      // The key reference's data, the same document as ordalint-each --schema.
      self.postMessage({ type: 'ready', schema: utf8.decode(engine.schema()) });
      return engine;
    }, (e) => self.postMessage({ type: 'broken', message: String((e && e.message) || e) }));
    return;
  }
  if (message.type === 'check' || message.type === 'fix') {
    ready.then((engine) => {
      const started = performance.now();
      const bytes = new Uint8Array(message.bytes);
      const result = message.type === 'check' ? engine.check(bytes, message.name) : engine.fix(bytes, message.name, message.finding);
      const answer = { type: 'result', id: message.id, milliseconds: performance.now() - started };
      const transfer = [];
      if (result.failure) {
        Object.assign(answer, result);
      } else if (result.made === false) {
        answer.made = false;
      } else {
        const json = utf8.decode(result.json);
        Object.assign(answer, { status: result.status, report: JSON.parse(json)[0], json, text: utf8.decode(result.text), fixable: result.fixable });
        if (result.made) {
          answer.made = true;
          answer.fixed = result.fixed.buffer;
          transfer.push(answer.fixed);
        }
      }
      self.postMessage(answer, transfer);
    });
  }
};
