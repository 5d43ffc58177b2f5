// The page's figures in headless Chromium (prints them, asserts nothing):
//   the bytes the page transfers when it loads (target: at most 300 KB);
//   a 40 KB configuration: from the drop to its findings on screen (target:
//   within 100 ms);
//   a 10 MB configuration: the check against the native binary's time on
//   this machine (target: within 3x), and the longest pause of the page's
//   own thread meanwhile (the worker does the work).
//   node bench/web-page.js SITE_DIR ORDALINT CONFIG_40K CONFIG_10M [RUNS]
'use strict';
const { spawnSync } = require('child_process');
const path = require('path');
const { serve } = require('../tests/web/server.js');
const { findChromium, launch } = require('../tests/web/browser.js');

const [siteDir, ordalint, small, large] = process.argv.slice(2, 6).map((p) => path.resolve(p));
const runs = Number(process.argv[6] || 15);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function nativeMs(file) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const started = process.hrtime.bigint();
    spawnSync(ordalint, [file], { stdio: 'ignore' });
    times.push(Number(process.hrtime.bigint() - started) / 1e6);
  }
  return median(times);
}

// In the page: drops the file fetched beforehand as window.benchFile on the
// drop zone and resolves, after the next frame is painted, with the time
// from the drop, the worker's own check time, and the longest gap between
// frames meanwhile.
async function dropOnPage(page, name) {
  return page.evaluate(async (fileName) => {
    const file = new File([window.benchFile], fileName);
    const before = Number(document.body.dataset.shown || 0);
    let last = performance.now();
    let longest = 0;
    let watching = true;
    const watch = () => {
      const now = performance.now();
      longest = Math.max(longest, now - last);
      last = now;
      if (watching) requestAnimationFrame(watch);
    };
    requestAnimationFrame(watch);
    const transfer = new DataTransfer();
    transfer.items.add(file);
    const started = performance.now();
    document.getElementById('drop').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    await new Promise((resolve) => {
      const poll = () => (Number(document.body.dataset.shown || 0) > before ? resolve() : setTimeout(poll, 0));
      poll();
    });
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    watching = false;
    const state = document.getElementById('engine-state').textContent;
    return { onScreen: performance.now() - started, worker: Number(/(\d+) ms/.exec(state)[1]), longestFrameGap: longest, findings: document.querySelectorAll('#findings li').length };
  }, name);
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
  const server = await serve(siteDir, { '/bench-data/small/': path.dirname(small), '/bench-data/large/': path.dirname(large) });
  const browser = await launch(require('playwright-core'), findChromium());
  try {
    const page = await browser.context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => document.body.dataset.engine === 'ready', null, { timeout: 60000 });
    await page.waitForLoadState('networkidle');
    const weight = server.sent.bytes;
    console.log(`page weight: ${(weight / 1024).toFixed(1)} KB transferred at load (${server.requests.length} requests; target: at most 300 KB)`);

    const smallRuns = await measure(page, `/bench-data/small/${path.basename(small)}`, small, runs);
    const smallScreen = smallRuns.map((r) => r.onScreen);
    console.log(`40 KB configuration (${smallRuns[0].findings} findings): on screen ${median(smallScreen).toFixed(1)} ms after the drop (median of ${runs}; slowest ${Math.max(...smallScreen).toFixed(1)} ms; target: within 100 ms)`);

    const nativeLarge = nativeMs(large);
    const largeRuns = await measure(page, `/bench-data/large/${path.basename(large)}`, large, Math.max(3, Math.floor(runs / 3)));
    const check = median(largeRuns.map((r) => r.worker));
    const screen = median(largeRuns.map((r) => r.onScreen));
    const gap = Math.max(...largeRuns.map((r) => r.longestFrameGap));
    console.log(`10 MB configuration: checked in the worker in ${check} ms, native ordalint ${nativeLarge.toFixed(1)} ms: ${(check / nativeLarge).toFixed(2)}x (target: within 3x); on screen ${screen.toFixed(0)} ms after the drop`);
    console.log(`10 MB configuration: longest pause of the page's thread while it was read, checked and shown: ${gap.toFixed(0)} ms`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
