// Runs every NAME.plist of the case folders (tests/e2e, and tests/web/cases
// for what only the wasm build can get wrong) through the wasm engine and
// compares its standard output with NAME.out and its exit status with
// NAME.rc (0 when absent), as tests/e2e/run-case.sh does for the native
// program. Given the native ordalint-each, the JSON report the page gets must
// also be its --hints --format json output byte for byte (the page shows hints),
// and the page's fixes, made one finding at a time until none is left, or all
// at once ("Fix all"), must give the very bytes ordalint-each --fix writes on
// a copy of the file, each fix's report being ordalint-each's of the text it
// leaves; its redacted text must be ordalint-each --redact's. Two files
// compared must give what ordalint-each --compare OLD NEW prints (its text
// and its JSON, on standard output, or on standard error when a read stops)
// and its exit status.
// The engine is driven through web/heap.js, the page's worker's own code. A
// check that runs out of memory must say so by its failure, whatever it printed.
//   node --no-experimental-fetch e2e-wasm.js MODULE_DIR [--each ORDALINT_EACH] CASES_DIR...
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { loadOrdalint } = require('../../web/heap.js');

// Bytes as the command line's output is compared: one char per byte.
const latin1 = (bytes) => Buffer.from(bytes).toString('latin1');

// In a heap left with only room for the file, the check stops for want of
// memory: a failure of its own (not 'fatal'), and the engine is then done.
async function outOfMemory(createOrdalint, examples) {
  const engine = await loadOrdalint(createOrdalint);
  const bytes = fs.readFileSync(examples);
  engine.exhaustMemory(bytes.length + 4096);
  const result = engine.check(bytes, 'config.plist');
  let failed = 0;
  if (result.failure !== 'memory' || !result.stopped) {
    console.log(`out of memory: the engine answered ${JSON.stringify({ failure: result.failure, stopped: result.stopped, message: result.message })}`);
    failed++;
  }
  const after = engine.check(bytes, 'config.plist');
  if (after.failure !== 'fatal' || !after.stopped) {
    console.log(`after running out of memory, the engine answered ${JSON.stringify(after.failure)}`);
    failed++;
  }
  return failed;
}

// The server, on a fresh engine, given a text larger than its heap: the
// message's room grows the memory, and the text must still arrive whole (a
// view of the heap taken before the growth is detached).
async function largeMessage(createOrdalint, examples) {
  const engine = await loadOrdalint(createOrdalint);
  const unit = fs.readFileSync(examples, 'utf8');
  const text = unit.replace('</dict>\n</plist>', '<key>Pad</key><string>' + 'x'.repeat(24 << 20) + '</string>\n</dict>\n</plist>');
  const uri = 'file:///large/config.plist';
  const result = engine.serve([
    JSON.stringify({ jsonrpc: '2.0', id: 1, method: 'initialize', params: { capabilities: {} } }),
    JSON.stringify({ jsonrpc: '2.0', method: 'initialized', params: {} }),
    JSON.stringify({ jsonrpc: '2.0', method: 'textDocument/didOpen', params: { textDocument: { uri, languageId: 'xml', version: 1, text } } }),
  ]);
  const published = !result.failure && result.sent.some((body) => body.includes('textDocument/publishDiagnostics') && body.includes('/Pad'));
  if (published) return 0;
  console.log(`a 24 MB document: ${result.failure ? `the engine stopped: ${result.message}` : 'no diagnostics of it'}`);
  return 1;
}

// ordalint-each with args on a copy of bytes named name, in a folder of its
// own (no settings file above it counts: --no-config); gives its standard
// output and the file as it then is.
function eachOnCopy(each, args, name, bytes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ordalint-e2e-wasm-'));
  try {
    fs.writeFileSync(path.join(dir, name), bytes);
    const run = spawnSync(each, ['--no-config', ...args, name], { cwd: dir });
    return { out: run.stdout, file: fs.readFileSync(path.join(dir, name)) };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The page's way: the first sure fix in the text is made, the text
// checked again, and so on; a fix refused is not asked for again on that
// text. Gives the differences found and the count of fixes made.
function fixOneByOne(engine, each, name, bytes, fixable) {
  const differences = [];
  let text = bytes;
  let made = 0;
  let refused = new Set();
  for (let round = 0; round < 100; round++) {
    const finding = fixable.find((i) => !refused.has(i));
    if (finding === undefined) break;
    const result = engine.fix(text, name, finding);
    if (result.failure !== undefined) {
      differences.push(`the engine stopped (${result.failure}) fixing finding ${finding}: ${result.message}`);
      break;
    }
    if (!result.made) {
      refused.add(finding);
      continue;
    }
    made++;
    text = Buffer.from(result.fixed);
    refused = new Set();
    fixable = result.fixable;
    const native = eachOnCopy(each, ['--hints', '--format', 'json'], name, text).out;
    if (!native.equals(Buffer.from(result.json))) {
      differences.push(`after fix ${made}, the JSON report differs:\n--- ordalint-each\n${native.toString('latin1')}\n+++ wasm\n${latin1(result.json)}`);
    }
  }
  const cli = eachOnCopy(each, ['--fix'], name, bytes).file;
  if (!cli.equals(text)) {
    differences.push(`${made} fixes one by one do not give what ordalint-each --fix writes:\n--- ordalint-each --fix\n${cli.toString('latin1')}+++ wasm\n${latin1(text)}`);
  }
  return { differences, made };
}

const examples = path.join(__dirname, '..', '..', 'examples');

// The example with ACPI moved to the end of the file, Boot and Timeout
// recased, Timeout 10 instead of 5 (when changed), and one patch before the
// others (when patched).
function rewritten(changed, patched) {
  let text = fs.readFileSync(path.join(examples, 'config.plist'), 'utf8');
  const acpi = text.slice(text.indexOf('\t<key>ACPI</key>'), text.indexOf('\t<key>Boot</key>'));
  text = text.replace(acpi, '').replace(/<\/dict>\n<\/plist>\n$/, `${acpi}</dict>\n</plist>\n`)
    .replace('<key>Boot</key>', '<key>boot</key>')
    .replace('<key>Timeout</key>\n\t\t<integer>5</integer>', `<key>TIMEOUT</key>\n\t\t<integer>${changed ? 10 : 5}</integer>`);
  if (patched) {
    const at = text.indexOf('<array>', text.indexOf('<key>KextsToPatch</key>')) + '<array>'.length;
    text = `${text.slice(0, at)}<dict><key>Name</key><string>New</string><key>Find</key><data>AQI=</data><key>Replace</key><data>AwQ=</data></dict>${text.slice(at)}`;
  }
  return Buffer.from(text);
}

// [old name, old bytes, new name, new bytes, what the text must say].
function comparisonCases() {
  const example = fs.readFileSync(path.join(examples, 'config.plist'));
  return [
    ['config.plist', example, 'patched.plist', rewritten(true, true),
      /^changed \/Boot\/Timeout: 5 \(config\.plist:202\) -> 10 \(patched\.plist:\d+\)\nadded \/KernelAndKextPatches\/KextsToPatch\[0\]: <dict of 3 keys> \(patched\.plist:\d+\)\nconfig\.plist and patched\.plist differ: 2 differences\n$/],
    ['old/config.plist', example, 'new/config.plist', rewritten(false, false), /^old\/config\.plist and new\/config\.plist are the same configuration\n$/],
    ['config.plist', example, 'config-with-findings.plist', fs.readFileSync(path.join(examples, 'config-with-findings.plist')),
      /^removed \/GUI: .*^dropped in config-with-findings\.plist: .*^unknown key only in config-with-findings\.plist: \/SMBIOS\/BiosRelaseDate/ms],
    ['config.plist', example, 'broken.plist', Buffer.from(example.toString('latin1').replace('</integer>', '</integr>'), 'latin1'),
      /^ordalint-each: broken\.plist: the read stopped/m],
  ];
}

// Each pair compared by the engine and by ordalint-each --compare, in a
// folder of their own, in both formats: the same bytes and exit status.
function comparisons(engine, each) {
  let failed = 0;
  for (const [oldName, older, newName, newer, says] of comparisonCases()) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ordalint-e2e-compare-'));
    try {
      for (const [name, bytes] of [[oldName, older], [newName, newer]]) {
        fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
        fs.writeFileSync(path.join(dir, name), bytes);
      }
      for (const format of ['text', 'json']) {
        const native = spawnSync(each, ['--compare', '--format', format, oldName, newName], { cwd: dir });
        const wasm = engine.compare(older, oldName, newer, newName, format === 'json');
        const printed = native.status === 2 ? native.stderr : native.stdout;
        const what = `${oldName} and ${newName} compared (${format})`;
        if (wasm.failure !== undefined || wasm.status !== native.status || !printed.equals(Buffer.from(wasm.compared))) {
          console.log(`${what}: the engine gives status ${wasm.status} (${wasm.failure || ''}), ordalint-each --compare ${native.status}:\n--- ordalint-each\n${printed.toString('latin1')}+++ wasm\n${wasm.compared ? latin1(wasm.compared) : wasm.message}`);
          failed++;
        }
        if (format === 'text' && !says.test(printed.toString('latin1'))) {
          console.log(`${what}: ordalint-each --compare does not say what the case is for (${says}):\n${printed.toString('latin1')}`);
          failed++;
        }
      }
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }
  return failed;
}

async function main() {
  const args = process.argv.slice(2);
  const moduleDir = args.shift();
  let each = null;
  if (args[0] === '--each') {
    args.shift();
    each = args.shift();
  }
  const createOrdalint = require(path.join(path.resolve(moduleDir), 'ordalint.js'));
  const engine = await loadOrdalint(createOrdalint);
  const cases = [];
  for (const dir of args) {
    for (const file of fs.readdirSync(dir).filter((f) => f.endsWith('.plist')).sort()) cases.push([dir, file]);
  }
  let failed = 0;
  let fixedCases = 0;
  let fixesMade = 0;
  for (const [casesDir, file] of cases) {
    const name = file.slice(0, -'.plist'.length);
    const base = path.join(casesDir, name);
    const expectedOut = fs.readFileSync(base + '.out');
    const expectedRc = fs.existsSync(base + '.rc') ? Number(fs.readFileSync(base + '.rc', 'utf8').trim()) : 0;
    const result = engine.check(fs.readFileSync(base + '.plist'), file);
    if (result.failure !== undefined) {
      console.log(`${name}: the engine stopped (${result.failure}): ${result.message}\n${result.printed}`);
      failed++;
      continue;
    }
    if (latin1(result.text) !== expectedOut.toString('latin1')) {
      console.log(`standard output differs for ${name}:\n--- expected\n${expectedOut.toString('latin1')}+++ actual\n${latin1(result.text)}`);
      failed++;
    }
    if (result.status !== expectedRc) {
      console.log(`exit status for ${name}: expected ${expectedRc}, got ${result.status}`);
      failed++;
    }
    if (each) {
      const native = spawnSync(each, ['--hints', '--format', 'json', file], { cwd: casesDir }).stdout;
      if (!native.equals(Buffer.from(result.json))) {
        console.log(`JSON report differs for ${name}:\n--- ordalint-each\n${native.toString('latin1')}\n+++ wasm\n${latin1(result.json)}`);
        failed++;
      }
      // Redaction and all the fixes at once, as the page asks for them: the
      // bytes ordalint-each --redact prints and --fix writes.
      const plist = fs.readFileSync(base + '.plist');
      const redacted = engine.redact(plist);
      const nativeRedacted = spawnSync(each, ['--redact', file], { cwd: casesDir }).stdout;
      if (redacted.failure !== undefined || !nativeRedacted.equals(Buffer.from(redacted.redacted))) {
        console.log(`${name}: the redacted text differs from ordalint-each --redact's`);
        failed++;
      }
      const all = engine.fixAll(plist, file);
      const nativeFixed = eachOnCopy(each, ['--fix'], file, plist).file;
      const pageFixed = all.made ? Buffer.from(all.fixed) : plist;
      if (all.failure !== undefined || !nativeFixed.equals(pageFixed)) {
        console.log(`${name}: "Fix all" gives a text that is not ordalint-each --fix's`);
        failed++;
      }
      if (result.fixable.length > 0) {
        const fixed = fixOneByOne(engine, each, file, fs.readFileSync(base + '.plist'), result.fixable);
        for (const difference of fixed.differences) console.log(`${name}: ${difference}`);
        failed += fixed.differences.length;
        fixedCases++;
        fixesMade += fixed.made;
      }
    }
  }
  if (each) failed += comparisons(engine, each);
  failed += await outOfMemory(createOrdalint, path.join(examples, 'config-with-findings.plist'));
  failed += await largeMessage(createOrdalint, path.join(examples, 'config.plist'));
  console.log(`${cases.length} cases (${fixesMade} fixes made one by one in ${fixedCases} of them), files compared and running out of memory, ${failed} differences`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
