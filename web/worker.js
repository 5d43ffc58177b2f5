// The worker owns the engine. It runs the language server for the page's
// editor, a batch of messages at a time, and answers the engine's own calls
// on a text's bytes: check (the report, the JSON writer's shape, its JSON
// text, ordalint's own text output and the findings whose fix is sure),
// fixAll (the text ordalint-each --fix writes), redact, and compare (what
// ordalint-each --compare prints of two texts). The build puts it after
// ordalint.js (emscripten's glue) and heap.js (the calling convention) in
// one script; the module's bytes come in the first message, so that nothing
// is fetched once the page has loaded.
/* global createOrdalint, loadOrdalint */
'use strict';

const utf8 = new TextDecoder('utf-8');
let ready = null;

// The editor keeps line feeds; the server is given the text with the file's
// own line break, the bytes that Save writes, so that its findings are
// those of the file as saved. Positions do not change: a line and a
// character name the same place either way.
function withLineBreak(body, lineBreak) {
  if (lineBreak === '\n' || !/^\{"jsonrpc":"2\.0","method":"textDocument\/did(Open|Change)"/.test(body)) return body;
  const message = JSON.parse(body);
  const convert = (text) => text.replace(/\n/g, lineBreak);
  if (message.method === 'textDocument/didOpen') message.params.textDocument.text = convert(message.params.textDocument.text);
  else for (const change of message.params.contentChanges) change.text = convert(change.text);
  return JSON.stringify(message);
}

function answer(engine, message) {
  const started = performance.now();
  if (message.type === 'lsp') {
    const result = engine.serve(message.bodies.map((body) => withLineBreak(body, message.lineBreak)));
    const reply = { type: 'lsp', milliseconds: performance.now() - started, memory: engine.memoryBytes() };
    if (result.failure) Object.assign(reply, result);
    else reply.bodies = result.sent;
    self.postMessage(reply);
    return;
  }
  const bytes = new Uint8Array(message.bytes);
  if (message.type === 'redact') {
    const redacted = engine.redact(bytes);
    const reply = Object.assign({ type: 'result', id: message.id }, redacted);
    self.postMessage(reply, redacted.redacted ? [redacted.redacted.buffer] : []);
    return;
  }
  if (message.type === 'compare') {
    const result = engine.compare(new Uint8Array(message.older), message.oldName, bytes, message.name, message.json);
    self.postMessage(Object.assign({ type: 'result', id: message.id },
      result.failure ? result : { status: result.status, compared: utf8.decode(result.compared) }));
    return;
  }
  const result = message.type === 'check' ? engine.check(bytes, message.name) : engine.fixAll(bytes, message.name);
  const reply = { type: 'result', id: message.id, milliseconds: performance.now() - started };
  const transfer = [];
  if (result.failure) {
    Object.assign(reply, result);
  } else if (result.made === 0) {
    reply.made = 0;
  } else {
    const json = utf8.decode(result.json);
    Object.assign(reply, { status: result.status, report: JSON.parse(json)[0], json, text: utf8.decode(result.text), fixable: result.fixable });
    if (result.made) {
      reply.made = result.made;
      reply.fixed = result.fixed.buffer;
      transfer.push(reply.fixed);
    }
  }
  self.postMessage(reply, transfer);
}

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
  ready.then((engine) => answer(engine, message));
};
