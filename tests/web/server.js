// A static server for the page's folder on 127.0.0.1, recording every
// request it answers (for the tests: nothing may be asked for after load)
// and the bytes it sent. mounts maps a path prefix ('/data/') to a folder;
// with gzip, a response is compressed for a client that accepts it, as a
// web host compresses it (zlib's default level).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
};

function serve(root, mounts = {}, { gzip = false } = {}) {
  const requests = [];
  const sent = { bytes: 0 };
  const server = http.createServer((request, response) => {
    requests.push(request.url);
    let name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (name.endsWith('/')) name += 'index.html';
    let folder = root;
    let mounted = false; // data of a test, not the page: sent as it is
    for (const [prefix, dir] of Object.entries(mounts)) {
      if (name.startsWith(prefix)) {
        folder = dir;
        mounted = true;
        name = name.slice(prefix.length - 1);
      }
    }
    const file = path.join(folder, path.normalize(name));
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    let body = fs.readFileSync(file);
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' };
    if (gzip && /\bgzip\b/.test(request.headers['accept-encoding'] || '') && !mounted) {
      body = zlib.gzipSync(body);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(body);
    sent.bytes += body.length;
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, requests, sent, close: () => server.close() });
    });
  });
}

module.exports = { serve };
