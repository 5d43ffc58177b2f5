// The page's figures in headless Chromium (prints them, asserts nothing):
//   the bytes the page transfers when it loads, compressed with gzip as a
//   web host sends them, the served folder and the one-file page (target:
//   at most 300 KB each);
//   a 40 KB configuration: from its opening to its first diagnostics on screen
//   (target: within 150 ms), and the longest wait of a keystroke while the
//   text is checked again as it is typed;
//   a 10 MB configuration: its check in the worker, findings and all,
//   against ordalint-each --hints --format json on the same file (target:
//   within 3x), the engine's memory after it (target: at most 3x the file),
//   and the longest pause of the page's own thread meanwhile (target: at
//   most 50 ms), apart from the opening's own.
//   node bench/web-page.js SITE_DIR ORDALINT CONFIG_40K CONFIG_10M [RUNS]
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { serve } = require('../tests/web/server.js');
const { findChromium, launch } = require('../tests/web/browser.js');

const [siteDir, ordalint, small, large] = process.argv.slice(2, 6).map((p) => path.resolve(p));
const runs = Number(process.argv[6] || 15);
const ordalintEach = path.join(path.dirname(ordalint), 'ordalint-each');

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function nativeMs(program, args) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const started = process.hrtime.bigint();
    spawnSync(program, args, { stdio: 'ignore' });
    times.push(Number(process.hrtime.bigint() - started) / 1e6);
  }
  return median(times);
}

// In the page: opens the file fetched beforehand as window.benchFile, as a
// drop does, and resolves, after the next frame is painted, with the time
// from the opening to its diagnostics on screen, the time the opening itself
// held the page's thread (the editor's new state), the time of the server's
// batch that checked it in the worker, the engine's memory, and the longest
// gap between frames from the opening's end to the diagnostics on screen.
async function dropOnPage(page, name) {
  return page.evaluate(async (fileName) => {
    const before = Number(document.body.dataset.shown || 0);
    const started = performance.now();
    window.ordalintPage.openBytes(new Uint8Array(window.benchFile), fileName);
    const opened = performance.now();
    let last = opened;
    let longest = 0;
    let watching = true;
    const watch = () => {
      const now = performance.now();
      longest = Math.max(longest, now - last);
      last = now;
      if (watching) requestAnimationFrame(watch);
    };
    requestAnimationFrame(watch);
    await new Promise((resolve) => {
      const poll = () => (Number(document.body.dataset.shown || 0) > before ? resolve() : setTimeout(poll, 0));
      poll();
    });
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    const onScreen = performance.now() - started;
    watching = false;
    longest = Math.max(longest, performance.now() - last);
    const batch = window.ordalintPage.editor.checkFigures;
    return { onScreen, opening: opened - started, worker: batch.milliseconds, memory: batch.memory, longestFrameGap: longest, findings: window.ordalintPage.editor.diagnostics.length };
  }, name);
}

// Types keys at the end of the text's first line, one a frame, and gives the
// longest time a key took from its event to the next frame.
async function typeOnPage(page, keys) {
  return page.evaluate(async (count) => {
    const { editor } = window.ordalintPage;
    editor.moveTo(editor.view.state.doc.line(1).to);
    let longest = 0;
    for (let i = 0; i < count; i++) {
      const started = performance.now();
      editor.view.dispatch(editor.view.state.replaceSelection(' '));
      await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
      longest = Math.max(longest, performance.now() - started);
    }
    return longest;
  }, keys);
}

async function measure(page, url, file, count) {
  await page.evaluate(async (u) => {
    window.benchFile = await (await fetch(u)).arrayBuffer();
  }, url);
  const results = [];
  for (let i = 0; i < count; i++) results.push(await dropOnPage(page, path.basename(file)));
  return results;
}

async function main() {
  const server = await serve(siteDir, { '/bench-data/small/': path.dirname(small), '/bench-data/large/': path.dirname(large) }, { gzip: true });
  const browser = await launch(require('playwright-core'), findChromium());
  try {
    const page = await browser.context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => document.body.dataset.engine === 'ready', null, { timeout: 60000 });
    await page.waitForLoadState('networkidle');
    const weight = server.sent.bytes;
    const oneFile = zlib.gzipSync(fs.readFileSync(path.join(siteDir, 'ordalint.html'))).length;
    console.log(`page weight, gzip: ${(weight / 1024).toFixed(1)} KB transferred at load, served folder (${server.requests.join(' ')}); ordalint.html ${(oneFile / 1024).toFixed(1)} KB (target: at most 300 KB each)`);

    const smallRuns = await measure(page, `/bench-data/small/${path.basename(small)}`, small, runs);
    const smallScreen = smallRuns.map((r) => r.onScreen);
    console.log(`40 KB configuration (${smallRuns[0].findings} findings): first diagnostics on screen ${median(smallScreen).toFixed(1)} ms after the drop (median of ${runs}; slowest ${Math.max(...smallScreen).toFixed(1)} ms; target: within 150 ms)`);
    const keyWait = await typeOnPage(page, 40);
    console.log(`40 KB configuration: the longest wait of a keystroke for its frame while typing (40 keys, checked again after each pause): ${keyWait.toFixed(1)} ms`);

    const size = fs.statSync(large).size;
    const nativeLarge = nativeMs(ordalintEach, ['--hints', '--format', 'json', '-j', '1', large]);
    const largeRuns = await measure(page, `/bench-data/large/${path.basename(large)}`, large, Math.max(3, Math.floor(runs / 3)));
    const check = median(largeRuns.map((r) => r.worker));
    const screen = median(largeRuns.map((r) => r.onScreen));
    const gap = Math.max(...largeRuns.map((r) => r.longestFrameGap));
    const memory = Math.max(...largeRuns.map((r) => r.memory));
    console.log(`10 MB configuration (${largeRuns[0].findings} findings): checked in the worker, findings and all, in ${check.toFixed(0)} ms; ordalint-each --hints --format json ${nativeLarge.toFixed(1)} ms: ${(check / nativeLarge).toFixed(2)}x (target: within 3x); on screen ${screen.toFixed(0)} ms after the drop`);
    console.log(`10 MB configuration: the engine's memory after the check ${(memory / 1048576).toFixed(0)} MiB, ${(memory / size).toFixed(2)}x the file (target: at most 3x)`);
    const opening = median(largeRuns.map((r) => r.opening));
    console.log(`10 MB configuration: longest pause of the page's thread while it was checked and its diagnostics shown: ${gap.toFixed(0)} ms (target: at most 50 ms); the opening itself (the editor's new state) holds it ${opening.toFixed(0)} ms before that`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
