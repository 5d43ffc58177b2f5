// The VS Code extension as packaged, activated against a stand-in for VS
// Code's API and for vscode-languageclient: when it starts a server (at the
// first document it is for), and which (the setting, else ordalint-lsp on
// PATH, else the one it carries, under VS Code's own Node.js).
//   node activation.test.mjs EXTENSION_DIR  (the .vsix's extension/ folder)
import { test, beforeEach, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import Module, { createRequire } from 'node:module';

const extension = path.resolve(process.argv[process.argv.length - 1]);
const packaged = createRequire(path.join(extension, 'package.json'));
const { minimatch } = packaged('minimatch');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'ordalint-vscode-'));
after(() => fs.rmSync(scratch, { recursive: true, force: true }));

// The stand-ins, fresh for each test.
let clients;
let settings;
let listeners;
let openDocuments;

class LanguageClient {
  constructor(id, name, serverOptions, clientOptions) {
    Object.assign(this, { id, serverOptions, clientOptions, running: false });
    clients.push(this);
  }
  start() {
    this.running = true;
    return Promise.resolve();
  }
  stop() {
    this.running = false;
    return Promise.resolve();
  }
}

// Document filters of a scheme and a glob pattern, as the extension gives them.
const vscode = {
  workspace: {
    getConfiguration: (section) => ({ get: (key) => settings[`${section}.${key}`] }),
    get textDocuments() { return openDocuments; },
    onDidOpenTextDocument: (listener) => { listeners.open.push(listener); return { dispose() {} }; },
    onDidChangeConfiguration: (listener) => { listeners.configuration.push(listener); return { dispose() {} }; },
  },
  languages: {
    match: (selector, document) => selector.some((filter) => filter.scheme === document.uri.scheme &&
      minimatch(document.uri.fsPath, filter.pattern, { dot: true })) ? 10 : 0,
  },
};

const load = Module._load;
Module._load = function (request, ...rest) {
  if (request === 'vscode') return vscode;
  if (request === 'vscode-languageclient/node') return { LanguageClient };
  return load.call(this, request, ...rest);
};

const entry = path.join(extension, 'extension.js');
function freshExtension() {
  delete packaged.cache[entry];
  return packaged(entry);
}

const document = (fsPath, scheme = 'file') => ({ uri: { scheme, fsPath } });
const context = () => ({ extensionPath: extension, subscriptions: [] });
const open = async (doc) => {
  openDocuments.push(doc);
  for (const listener of listeners.open) await listener(doc);
};

beforeEach(() => {
  clients = [];
  settings = { 'ordalint.server.path': '', 'ordalint.files': [] };
  listeners = { open: [], configuration: [] };
  openDocuments = [];
  process.env.PATH = path.join(scratch, 'empty');
});

test('a server starts at the first document named config.plist, in any case, and only once', async () => {
  const ext = freshExtension();
  await ext.activate(context());
  for (const doc of [document('/work/notes.xml'), document('/work/config.plist.bak'), document('/work/config.plist', 'untitled'),
    document('/work/other.plist')]) {
    await open(doc);
    assert.equal(clients.length, 0, `started for ${doc.uri.scheme}:${doc.uri.fsPath}`);
  }
  await open(document('/work/EFI/OC/Config.PLIST'));
  assert.equal(clients.length, 1);
  assert.ok(clients[0].running);
  await open(document('/work/EFI/CLOVER/config.plist'));
  assert.equal(clients.length, 1, 'a second server');
  await ext.deactivate();
  assert.ok(!clients[0].running, 'not stopped at deactivation');
});

test('a config.plist open at activation starts the server at once', async () => {
  openDocuments.push(document('/work/config.plist'));
  await freshExtension().activate(context());
  assert.equal(clients.length, 1);
});

test('ordalint.files widens the documents, and its change starts the server again', async () => {
  settings['ordalint.files'] = ['**/OC/*.plist'];
  const ext = freshExtension();
  await ext.activate(context());
  await open(document('/work/EFI/OC/Drivers.plist'));
  assert.equal(clients.length, 1);
  assert.deepEqual(clients[0].clientOptions.documentSelector.map((f) => f.pattern),
    ['**/[cC][oO][nN][fF][iI][gG].[pP][lL][iI][sS][tT]', '**/OC/*.plist']);
  settings['ordalint.files'] = [];
  for (const listener of listeners.configuration) await listener({ affectsConfiguration: (s) => s === 'ordalint' });
  assert.ok(!clients[0].running, 'the first server runs on');
  assert.equal(clients.length, 1, 'started again without a document it is for');
  settings['ordalint.server.path'] = '/opt/ordalint/bin/ordalint-lsp';
  await open(document('/work/config.plist'));
  assert.equal(clients.length, 2);
  assert.equal(clients[1].serverOptions.command, '/opt/ordalint/bin/ordalint-lsp');
  for (const listener of listeners.configuration) await listener({ affectsConfiguration: (s) => s === 'editor' });
  assert.equal(clients.length, 2, 'started again for a setting of another extension');
  assert.ok(clients[1].running);
  await ext.deactivate();
});

// A program file in a folder of its own, put on PATH.
function onPath(name, mode) {
  const folder = fs.mkdtempSync(path.join(scratch, 'bin-'));
  fs.writeFileSync(path.join(folder, name), '#!/bin/sh\n', { mode });
  process.env.PATH = [path.join(scratch, 'empty'), folder].join(path.delimiter);
  return path.join(folder, name);
}

const carried = () => ({
  command: process.execPath,
  args: [path.join(extension, 'server', 'bin', 'ordalint-lsp.js'), '--stdio'],
});

for (const [name, arrange, expected] of [
  ['the setting', () => { settings['ordalint.server.path'] = '/opt/x/ordalint-lsp'; onPath('ordalint-lsp', 0o755); },
    () => ({ command: '/opt/x/ordalint-lsp', args: ['--stdio'] })],
  ['ordalint-lsp on PATH', () => onPath('ordalint-lsp', 0o755), (found) => ({ command: found, args: ['--stdio'] })],
  ['the carried one, when ordalint-lsp on PATH is no program', () => onPath('ordalint-lsp', 0o644), carried],
  ['the carried one, when ordalint-lsp is not on PATH', () => onPath('ordalint-each', 0o755), carried],
]) {
  test(`which server: ${name}`, async () => {
    const found = arrange();
    openDocuments.push(document('/work/config.plist'));
    await freshExtension().activate(context());
    assert.equal(clients.length, 1);
    const { command, args, options } = clients[0].serverOptions;
    assert.deepEqual({ command, args }, expected(found));
    if (command === process.execPath) {
      assert.equal(options.env.ELECTRON_RUN_AS_NODE, '1');
      assert.equal(options.env.PATH, process.env.PATH, 'the environment is not passed on');
      assert.ok(fs.existsSync(args[0]), `${args[0]} is not packaged`);
    }
  });
}
