// Makes the page's folder from its sources and the engine's module:
//   index.html and style.css as they are; page.js, the page's modules and
//   the editor (CodeMirror, from npm's lock file) bundled by esbuild;
//   worker.js, the worker's classic script: emscripten's glue, the calling
//   convention and the worker's own code, one after the other; the module;
// and ordalint.html, the page as one file that runs when opened from disk:
// browsers load no worker or .wasm file from a file:// address, so the
// styles, the page's script, the worker's script and the module (Base64) all
// go inside. Its content security policy allows exactly these inline blocks,
// by their hashes, the worker from a Blob, and still no request.
//   node site.js MODULE_DIR SITE_DIR
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const [moduleDir, siteDir] = process.argv.slice(2);
const web = __dirname;
const root = path.join(web, '..');

function fail(message) {
  console.error(`site.js: ${message}`);
  process.exit(1);
}

let esbuild;
try {
  esbuild = require(path.join(root, 'node_modules', 'esbuild'));
} catch (e) {
  fail('esbuild is not installed: run npm ci at the top of the source tree');
}

// Text inside <script> or <style> ends at the first "</script" or "</style".
function inline(text, tag) {
  if (new RegExp(`</${tag}`, 'i').test(text)) fail(`the text for <${tag}> holds its end tag`);
  return text;
}

const hash = (text) => `'sha256-${crypto.createHash('sha256').update(text, 'utf8').digest('base64')}'`;

// Files of an earlier build are not left behind.
fs.rmSync(siteDir, { recursive: true, force: true });
fs.mkdirSync(siteDir, { recursive: true });
const built = esbuild.buildSync({
  entryPoints: [path.join(web, 'main.js')],
  bundle: true,
  minify: true,
  format: 'iife',
  target: ['chrome111', 'firefox113', 'safari16.4'],
  loader: { '.plist': 'text' },
  // The language client's Markdown: the little the server writes (markdown.js).
  alias: { marked: path.join(web, 'markdown.js') },
  legalComments: 'none',
  write: false,
  logLevel: 'error',
});
const script = built.outputFiles[0].text;
// The worker's scripts and the styles made small too.
const minified = (text, loader) => esbuild.transformSync(text, { minify: true, loader, legalComments: 'none' }).code;
const worker = minified(['ordalint.js', 'heap.js', 'worker.js']
  .map((name) => fs.readFileSync(path.join(name === 'ordalint.js' ? moduleDir : web, name), 'utf8')).join('\n'), 'js');
const css = minified(fs.readFileSync(path.join(web, 'style.css'), 'utf8'), 'css');
const html = fs.readFileSync(path.join(web, 'index.html'), 'utf8');
const wasm = fs.readFileSync(path.join(moduleDir, 'ordalint.wasm'));

fs.writeFileSync(path.join(siteDir, 'page.js'), script);
fs.writeFileSync(path.join(siteDir, 'worker.js'), worker);
fs.writeFileSync(path.join(siteDir, 'style.css'), css);
fs.writeFileSync(path.join(siteDir, 'index.html'), html);
fs.writeFileSync(path.join(siteDir, 'ordalint.wasm'), wasm);

// Data blocks, never run (their types are no script's): the worker's
// script as it is, and the module deflated and in Base64, which a web host's
// gzip could not shrink as well as the bytes themselves (the page inflates
// it with the browser's own DecompressionStream).
const deflated = zlib.deflateRawSync(wasm, { level: 9 });
// The module's block comes last, after the page's script: gzip then meets
// the Base64 only once, at the end, and compresses the text around it better
// (1.4 KB less).
const engineWorker = `<script type="text/plain" id="engine-worker">${inline(worker, 'script')}</script>`;
const engineModule = `<script type="text/plain" id="engine-module">${deflated.toString('base64')}</script>`;
// Run once the document is parsed, as the served page's deferred script is:
// the module's block comes after it.
const inlineScript = inline(`document.addEventListener('DOMContentLoaded',()=>{${script}});`, 'script');
const policy = ["default-src 'none'", `script-src ${hash(inlineScript)} 'wasm-unsafe-eval'`, 'worker-src blob:',
  `style-src ${hash(inline(css, 'style'))}`, 'img-src data:'].join('; ');
let page = html;
const replacements = [
  [/<meta http-equiv="Content-Security-Policy" content="[^"]*">/, `<meta http-equiv="Content-Security-Policy" content="${policy}">`],
  [/<link rel="stylesheet" href="style.css">/, () => `<style>${css}</style>`],
  [/<script src="page.js" defer><\/script>\n/, ''],
  [/<\/body>/, () => `${engineWorker}\n<script>${inlineScript}</script>\n${engineModule}\n</body>`],
];
for (const [pattern, replacement] of replacements) {
  if (!pattern.test(page)) fail(`index.html has no ${pattern}`);
  page = page.replace(pattern, replacement);
}
fs.writeFileSync(path.join(siteDir, 'ordalint.html'), page);
