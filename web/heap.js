// The engine's calling convention, in one place for the page's worker and
// for node (the tests): the text and its name are copied into the module's
// heap with their NULs, ordalint_check (or ordalint_fix, ordalint_fix_all,
// or ordalint_compare on two of them) runs, and its outputs are copied out;
// the language server's messages are copied in as a batch, and what it sent
// back is read out.
// A plain script, so that it runs both inside the worker's script (after
// emscripten's glue) and under node's require.
'use strict';

// createOrdalint: emscripten's factory; options: what it takes besides the
// printing (wasmBinary in the worker). Resolves with { check, fix, fixAll,
// redact, compare, serve, schema }.
async function loadOrdalint(createOrdalint, options) {
  const printed = [];
  const instance = await createOrdalint(Object.assign({}, options, {
    print: (line) => printed.push(line),
    printErr: (line) => printed.push(line),
  }));
  const encoder = new TextEncoder();
  const decoder = new TextDecoder('utf-8');
  let stopped = false;

  // A copy, so that the bytes stay valid when the heap grows or is reused.
  const copyOut = (pointer, size) => instance.HEAPU8.slice(pointer, pointer + size);
  const copyIn = (bytes) => {
    const pointer = instance._malloc(bytes.length + 1);
    if (pointer === 0) return 0;
    instance.HEAPU8.set(bytes, pointer);
    instance.HEAPU8[pointer + bytes.length] = 0;
    return pointer;
  };

  // ordalint's panic (it prints, then exits) or a trap, thrown as e: the
  // engine is gone. It says whether an allocation had failed on the way.
  function stop(e) {
    stopped = true;
    return {
      failure: instance._ordalint_ran_out_of_memory() ? 'memory' : 'fatal',
      stopped: true,
      printed: printed.join('\n'),
      message: String((e && e.message) || e),
    };
  }

  // Runs one of the engine's calls on inputs (Uint8Arrays: texts and names),
  // each copied into the heap with its NUL, which call gets as pointers in
  // their order. Gives { status } (what call returned), or { failure,
  // stopped, printed, message }: failure 'memory' when the heap could not
  // hold the inputs or the call ran out of memory, 'fatal' for any other
  // stop. A call that stopped leaves the engine unusable (stopped is true):
  // the next one needs a new engine.
  function run(inputs, call) {
    if (stopped) return { failure: 'fatal', stopped: true, printed: '', message: 'the engine has stopped' };
    const pointers = [];
    for (const bytes of inputs) {
      const pointer = copyIn(bytes);
      if (pointer === 0) {
        for (const p of pointers) instance._free(p);
        return { failure: 'memory', stopped: false, printed: '', message: '' };
      }
      pointers.push(pointer);
    }
    printed.length = 0;
    let status;
    try {
      status = call(...pointers);
    } catch (e) {
      return stop(e);
    }
    for (const p of pointers) instance._free(p);
    return { status };
  }

  // The outputs of the last report: its text and JSON as bytes, and the
  // indexes of its findings whose fix is sure.
  function outputs(status) {
    const fixable = new Uint32Array(instance.HEAPU8.buffer, instance._ordalint_fixable(), instance._ordalint_fixable_count());
    return {
      status,
      text: copyOut(instance._ordalint_text(), instance._ordalint_text_size()),
      json: copyOut(instance._ordalint_json(), instance._ordalint_json_size()),
      fixable: Array.from(fixable),
    };
  }

  // bytes: a Uint8Array. Gives { status, text, json, fixable }, or a
  // failure as run gives it.
  function check(bytes, name) {
    const result = run([bytes, encoder.encode(name)], (text, path) => instance._ordalint_check(text, bytes.length, path));
    return result.failure ? result : outputs(result.status);
  }

  // The fix of finding (an index in check's report of these bytes). Gives
  // { made: true, fixed, status, text, json, fixable } (the fixed text as
  // bytes, then the outputs of its check), { made: false } when the fix is
  // not sure or would add a finding, or a failure as run gives it.
  function fix(bytes, name, finding) {
    const result = run([bytes, encoder.encode(name)], (text, path) => instance._ordalint_fix(text, bytes.length, path, finding));
    if (result.failure) return result;
    if (result.status < 0) return { made: false };
    return Object.assign({ made: true, fixed: copyOut(instance._ordalint_fixed(), instance._ordalint_fixed_size()) }, outputs(result.status));
  }

  // Every sure fix, as ordalint-each --fix makes them: { made (a count),
  // fixed, status, text, json, fixable } when one was made, { made: 0 } when
  // none, or a failure as run gives it.
  function fixAll(bytes, name) {
    const result = run([bytes, encoder.encode(name)], (text, path) => instance._ordalint_fix_all(text, bytes.length, path));
    if (result.failure) return result;
    if (result.status === 0) return { made: 0 };
    return Object.assign({ made: result.status, fixed: copyOut(instance._ordalint_fixed(), instance._ordalint_fixed_size()) }, outputs(0));
  }

  // The text with every value that identifies one machine replaced by a
  // placeholder, as ordalint-each --redact writes it: { redacted, count }
  // (how many values were replaced), or a failure as run gives it.
  function redact(bytes) {
    const result = run([bytes], (text) => instance._ordalint_redact(text, bytes.length));
    if (result.failure) return result;
    return { redacted: copyOut(instance._ordalint_redacted(), instance._ordalint_redacted_size()), count: result.status };
  }

  // The texts older and newer (bytes) compared as ordalint-each --compare
  // OLD NEW compares them, by their names, in its text or (json) its JSON:
  // { status (its exit status), compared (the bytes it prints: on standard
  // error when status is 2) }, or a failure as run gives it.
  function compare(older, oldName, newer, newName, json) {
    const result = run([older, encoder.encode(oldName), newer, encoder.encode(newName)],
      (o, oName, n, nName) => instance._ordalint_compare(o, older.length, oName, n, newer.length, nName, json ? 1 : 0));
    if (result.failure) return result;
    return { status: result.status, compared: copyOut(instance._ordalint_compared(), instance._ordalint_compared_size()) };
  }

  // The language server: bodies (JSON texts) handled as one batch. Gives
  // { sent } (the bodies of the messages it sent, in order; exited when it
  // has exited), or a failure as run gives it, the server then gone.
  function serve(bodies) {
    if (stopped) return { failure: 'fatal', stopped: true, printed: '', message: 'the engine has stopped' };
    printed.length = 0;
    let size;
    try {
      for (const body of bodies) {
        const bytes = encoder.encode(body);
        // Written at once: the next message's room may move this one's. The
        // room is made first: making it may grow the memory, which detaches
        // a view of the heap taken before.
        const room = instance._ordalint_server_message(bytes.length);
        instance.HEAPU8.set(bytes, room);
      }
      size = instance._ordalint_server_handle();
    } catch (e) {
      return stop(e);
    }
    if (size < 0) return { sent: [], exited: true };
    const pointer = instance._ordalint_server_sent();
    const sent = decoder.decode(instance.HEAPU8.subarray(pointer, pointer + size)).split('\n');
    sent.pop();
    return { sent };
  }

  // The schema's description, as ordalint-each --schema prints it (bytes).
  function schema() {
    return copyOut(instance._ordalint_schema(), instance._ordalint_schema_size());
  }

  // For tests: leaves only about spare bytes free in the heap (a block of
  // that size is kept aside, the rest taken, then the block given back), so
  // that a check whose file fits there runs out of memory in the middle.
  function exhaustMemory(spare) {
    const aside = instance._malloc(spare);
    for (let block = 1 << 26; block >= 16; block >>= 1) {
      while (instance._malloc(block) !== 0) { /* kept for good */ }
    }
    instance._free(aside);
  }

  // The module's memory, in bytes: what its heap has grown to.
  function memoryBytes() {
    return instance.HEAPU8.length;
  }

  return { check, fix, fixAll, redact, compare, serve, schema, memoryBytes, exhaustMemory };
}

if (typeof module === 'object' && module.exports) module.exports = { loadOrdalint };
