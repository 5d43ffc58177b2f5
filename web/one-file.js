// Makes ordalint.html, the page as one file that runs when opened from disk:
// browsers load no module, worker or .wasm file from a file:// address, so
// the styles, the page's modules (joined into one script), the worker's
// scripts and the module (Base64) all go inside. The content security policy
// allows exactly these inline blocks, by their hashes, and still no request.
//   node one-file.js SITE_DIR OUTPUT.html
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const [siteDir, output] = process.argv.slice(2);
const read = (name) => fs.readFileSync(path.join(siteDir, name), 'utf8');

function fail(message) {
  console.error(`one-file.js: ${message}`);
  process.exit(1);
}

// The page's modules as one classic-free script: each module's body runs in
// a function of its own (their top-level names stay apart) and hands back
// its exports; imports read them. Only the forms the page uses are known:
// `import { a, b } from './x.js'`, `import * as x from './x.js'` and
// `export` before a function, class or const.
function bundle(entry) {
  const order = [];
  const seen = new Set();
  const visit = (name) => {
    if (seen.has(name)) return;
    seen.add(name);
    const source = read(name);
    const imports = [];
    const body = source.replace(/^import (.+) from '\.\/([\w-]+\.js)';$/gm, (line, what, from) => {
      imports.push(from);
      const star = /^\* as (\w+)$/.exec(what);
      if (star) return `const ${star[1]} = modules['${from}'];`;
      if (!/^\{[\w\s,]+\}$/.test(what)) fail(`${name}: an import of a form this script does not know: ${line}`);
      return `const ${what} = modules['${from}'];`;
    });
    if (/^\s*import\b/m.test(body)) fail(`${name}: an import of a form this script does not know`);
    const exported = [];
    const code = body.replace(/^export ((?:async )?function\*? |class |const |let )(\w+)/gm, (line, kind, id) => {
      exported.push(id);
      return `${kind}${id}`;
    });
    if (/^export\b/m.test(code)) fail(`${name}: an export of a form this script does not know`);
    for (const dependency of imports) visit(dependency);
    order.push({ name, code, exported });
  };
  visit(entry);
  const parts = ['const modules = {};'];
  for (const { name, code, exported } of order) {
    parts.push(`modules['${name}'] = (() => {\n${code}\nreturn { ${exported.join(', ')} };\n})();`);
  }
  return parts.join('\n');
}

// Text inside <script> or <style> ends at the first "</script" or "</style".
function inline(text, tag) {
  if (new RegExp(`</${tag}`, 'i').test(text)) fail(`the text for <${tag}> holds its end tag`);
  return text;
}

const hash = (text) => `'sha256-${crypto.createHash('sha256').update(text, 'utf8').digest('base64')}'`;

const css = inline(read('style.css'), 'style');
const script = inline(bundle('main.js'), 'script');
// A data block, never run: JSON with every '<' escaped cannot end it.
const engine = JSON.stringify({
  glue: read('ordalint.js'),
  heap: read('heap.js'),
  worker: read('worker.js'),
  wasm: fs.readFileSync(path.join(siteDir, 'ordalint.wasm')).toString('base64'),
}).replace(/</g, '\\u003c');

const policy = ["default-src 'none'", `script-src ${hash(script)} 'wasm-unsafe-eval'`, 'worker-src blob:',
  `style-src ${hash(css)}`, 'img-src data: blob:'].join('; ');

let html = read('index.html');
const replacements = [
  [/<meta http-equiv="Content-Security-Policy" content="[^"]*">/, `<meta http-equiv="Content-Security-Policy" content="${policy}">`],
  [/<link rel="stylesheet" href="style.css">/, () => `<style>${css}</style>`],
  [/<script type="module" src="main.js"><\/script>/,
    () => `<script type="application/json" id="embedded-engine">${engine}</script>\n<script type="module">${script}</script>`],
];
for (const [pattern, replacement] of replacements) {
  if (!pattern.test(html)) fail(`index.html has no ${pattern}`);
  html = html.replace(pattern, replacement);
}
fs.writeFileSync(output, html);
