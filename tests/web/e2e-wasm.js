// Runs every tests/e2e/NAME.plist through the wasm engine and compares its
// standard output with NAME.out and its exit status with NAME.rc (0 when
// absent), as tests/e2e/run-case.sh does for the native program.
//   node --no-experimental-fetch e2e-wasm.js MODULE_DIR CASES_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const { loadEngine } = require('./engine.js');

async function main() {
  const [moduleDir, casesDir] = process.argv.slice(2);
  const engine = await loadEngine(path.resolve(moduleDir));
  const cases = fs.readdirSync(casesDir).filter((f) => f.endsWith('.plist')).sort();
  let failed = 0;
  for (const file of cases) {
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
  }
  console.log(`${cases.length} cases, ${failed} differences`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
