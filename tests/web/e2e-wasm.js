// Runs every NAME.plist of the case folders (tests/e2e, and tests/web/cases
// for what only the wasm build can get wrong) through the wasm engine and
// compares its standard output with NAME.out and its exit status with
// NAME.rc (0 when absent), as tests/e2e/run-case.sh does for the native
// program. Given the native ordalint-each, the JSON report the page gets must
// also be its --hints --format json output byte for byte (the page shows hints).
//   node --no-experimental-fetch e2e-wasm.js MODULE_DIR [--each ORDALINT_EACH] CASES_DIR...
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { loadEngine } = require('./engine.js');

async function main() {
  const args = process.argv.slice(2);
  const moduleDir = args.shift();
  let each = null;
  if (args[0] === '--each') {
    args.shift();
    each = args.shift();
  }
  const engine = await loadEngine(path.resolve(moduleDir));
  const cases = [];
  for (const dir of args) {
    for (const file of fs.readdirSync(dir).filter((f) => f.endsWith('.plist')).sort()) cases.push([dir, file]);
  }
  let failed = 0;
  for (const [casesDir, file] of cases) {
    const name = file.slice(0, -'.plist'.length);
    const base = path.join(casesDir, name);
    const expectedOut = fs.readFileSync(base + '.out');
    const expectedRc = fs.existsSync(base + '.rc') ? Number(fs.readFileSync(base + '.rc', 'utf8').trim()) : 0;
    const result = engine.check(fs.readFileSync(base + '.plist'), file);
    if (result.fatal !== undefined) {
      console.log(`${name}: the engine stopped: ${result.error}\n${result.fatal}`);
      failed++;
      continue;
    }
    if (!result.out.equals(expectedOut)) {
      console.log(`standard output differs for ${name}:\n--- expected\n${expectedOut.toString('latin1')}+++ actual\n${result.out.toString('latin1')}`);
      failed++;
    }
    if (result.status !== expectedRc) {
      console.log(`exit status for ${name}: expected ${expectedRc}, got ${result.status}`);
      failed++;
    }
    if (each) {
      const native = spawnSync(each, ['--hints', '--format', 'json', file], { cwd: casesDir }).stdout;
      if (!native.equals(Buffer.from(result.json, 'latin1'))) {
        console.log(`JSON report differs for ${name}:\n--- ordalint-each\n${native.toString('latin1')}\n+++ wasm\n${result.json}`);
        failed++;
      }
    }
  }
  console.log(`${cases.length} cases, ${failed} differences`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
