// Loads the wasm engine under node and checks texts with it, as the page's
// worker does: bytes in, the exit status, ordalint's text and the JSON report out.
'use strict';
const path = require('path');

async function loadEngine(moduleDir) {
  const createOrdalint = require(path.join(moduleDir, 'ordalint.js'));
  const printed = [];
  const module = await createOrdalint({
    print: (line) => printed.push(line),
    printErr: (line) => printed.push(line),
  });
  const encoder = new TextEncoder();
  return {
    // bytes: a Uint8Array. A fatal stop of the engine (ordalint's panic) comes
    // back as { fatal } with what it printed.
    check(bytes, displayPath) {
      const pathBytes = encoder.encode(displayPath);
      const text = module._malloc(bytes.length + 1);
      const name = module._malloc(pathBytes.length + 1);
      module.HEAPU8.set(bytes, text);
      module.HEAPU8[text + bytes.length] = 0;
      module.HEAPU8.set(pathBytes, name);
      module.HEAPU8[name + pathBytes.length] = 0;
      printed.length = 0;
      let status;
      try {
        status = module._ordalint_check(text, bytes.length, name);
      } catch (e) {
        return { fatal: printed.join('\n') + '\n', error: String(e) };
      } finally {
        module._free(text);
        module._free(name);
      }
      const heap = module.HEAPU8;
      const out = Buffer.from(heap.subarray(module._ordalint_text(), module._ordalint_text() + module._ordalint_text_size()));
      const json = Buffer.from(heap.subarray(module._ordalint_json(), module._ordalint_json() + module._ordalint_json_size()));
      return { status, out, json: json.toString('latin1') };
    },
  };
}

module.exports = { loadEngine };
