// Shared by the browser test and the page benchmark: Debian's Chromium,
// headless, driven by playwright-core (no browser of its own is downloaded).
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

function findChromium() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch (e) {
      // not this one
    }
  }
  return null;
}

async function launch(playwright, executablePath) {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'ordalint-chromium-'));
  const context = await playwright.chromium.launchPersistentContext(userDataDir, {
    executablePath, headless: true, args, viewport: { width: 1280, height: 860 },
  });
  return {
    context,
    close: async () => {
      await context.close();
      fs.rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

// Does act and waits until the next set of findings is on screen.
async function nextFindings(page, act) {
  const before = await page.evaluate(() => Number(document.body.dataset.shown || 0));
  await act();
  await page.waitForFunction((n) => Number(document.body.dataset.shown || 0) > n, before, { timeout: 120000 });
}

// Hands a file to the page's picker and waits until its findings are on screen.
async function openOnPage(page, name, bytes) {
  await nextFindings(page, () => page.setInputFiles('#picker', { name, mimeType: 'application/xml', buffer: Buffer.from(bytes) }));
}

module.exports = { findChromium, launch, openOnPage, nextFindings };
