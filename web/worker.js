// The worker owns the engine: it checks one text at a time and answers with
// the report (the JSON writer's shape), the report's JSON text and
// ordalint's own text output. It is built by engine.js from ordalint.js and
// this file, with the module's bytes handed over in the first message, so
// that nothing is fetched once the page has loaded.
/* global createOrdalint */
'use strict';

let engine = null;
let printed = [];
const utf8 = new TextDecoder('utf-8');
const encoder = new TextEncoder();

function bytesOf(module, pointer, size) {
  return module.HEAPU8.subarray(pointer, pointer + size);
}

function check(module, bytes, name) {
  const pathBytes = encoder.encode(name);
  // The text, its NUL, and the name: when the heap cannot grow that far, the
  // file is too large for this browser's memory.
  const text = module._malloc(bytes.length + 1);
  if (text === 0) return { failure: 'memory', size: bytes.length };
  const path = module._malloc(pathBytes.length + 1);
  if (path === 0) {
    module._free(text);
    return { failure: 'memory', size: bytes.length };
  }
  module.HEAPU8.set(bytes, text);
  module.HEAPU8[text + bytes.length] = 0;
  module.HEAPU8.set(pathBytes, path);
  module.HEAPU8[path + pathBytes.length] = 0;
  printed = [];
  let status;
  try {
    status = module._ordalint_check(text, bytes.length, path);
  } catch (e) {
    // ordalint's panic (it prints, then exits) or a trap: this engine is done.
    engine = null;
    return { failure: 'fatal', printed: printed.join('\n'), message: String(e && e.message || e) };
  }
  module._free(text);
  module._free(path);
  const textOut = utf8.decode(bytesOf(module, module._ordalint_text(), module._ordalint_text_size()));
  const json = utf8.decode(bytesOf(module, module._ordalint_json(), module._ordalint_json_size()));
  const reports = JSON.parse(json);
  return { status, report: reports[0], json, text: textOut };
}

let ready = null;

self.onmessage = (event) => {
  const message = event.data;
  if (message.type === 'init') {
    ready = createOrdalint({
      wasmBinary: message.wasm,
      print: (line) => printed.push(line),
      printErr: (line) => printed.push(line),
    }).then((module) => {
      engine = module;
      // The key reference's data, the same document as ordalint-each --schema.
      const schema = utf8.decode(bytesOf(module, module._ordalint_schema(), module._ordalint_schema_size()));
      self.postMessage({ type: 'ready', schema });
    }, (e) => self.postMessage({ type: 'broken', message: String(e && e.message || e) }));
    return;
  }
  if (message.type === 'check') {
    ready.then(() => {
      if (engine === null) {
        self.postMessage({ type: 'result', id: message.id, failure: 'fatal', printed: '', message: 'the engine has stopped' });
        return;
      }
      const started = performance.now();
      const result = check(engine, new Uint8Array(message.bytes), message.name);
      result.type = 'result';
      result.id = message.id;
      result.milliseconds = performance.now() - started;
      self.postMessage(result);
    });
  }
};
