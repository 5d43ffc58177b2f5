// The client: once a document named config.plist (in any letter case), or
// one of the patterns of ordalint.files, is open, starts ordalint's language
// server for such documents and leaves the rest to vscode-languageclient.
// The server is the program set in ordalint.server.path, else ordalint-lsp
// on PATH, else the one this extension carries, run by VS Code's own Node.js.
// VS Code loads it as a CommonJS module under node.
const fs = require('fs');
const path = require('path');
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

// config.plist in any letter case, in any folder.
const configPlist = '**/[cC][oO][nN][fF][iI][gG].[pP][lL][iI][sS][tT]';

function documentSelector(patterns) {
  return [configPlist, ...patterns].map((pattern) => ({ scheme: 'file', pattern }));
}

// The program called name in a folder of PATH, as a shell finds it (with
// the extensions of PATHEXT on Windows), or undefined.
function findOnPath(name, env, platform) {
  const windows = platform === 'win32';
  const folders = (env.PATH || env.Path || '').split(windows ? ';' : ':').filter((f) => f);
  const extensions = windows ? (env.PATHEXT || '.EXE;.CMD;.BAT').split(';') : [''];
  for (const folder of folders) {
    for (const extension of extensions) {
      const candidate = path.join(folder, name + extension);
      try {
        if (!fs.statSync(candidate).isFile()) continue;
        if (!windows) fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not there, or not a program
      }
    }
  }
  return undefined;
}

// How to start the server: the program set, else ordalint-lsp on PATH, else
// the carried one (the npm package's ordalint-lsp, WebAssembly) under the
// Node.js that runs VS Code's extensions: Electron's, made a plain Node.js
// by ELECTRON_RUN_AS_NODE.
function serverOptions(extensionPath, setting, env, platform, nodePath) {
  const command = setting || findOnPath('ordalint-lsp', env, platform);
  if (command) return { command, args: ['--stdio'] };
  return {
    command: nodePath,
    args: [path.join(extensionPath, 'server', 'bin', 'ordalint-lsp.js'), '--stdio'],
    options: { env: { ...env, ELECTRON_RUN_AS_NODE: '1' } },
  };
}

let client;

async function stop() {
  const stopping = client;
  client = undefined;
  if (stopping !== undefined) await stopping.stop();
}

function activate(context) {
  const settings = () => vscode.workspace.getConfiguration('ordalint');
  const selector = () => documentSelector(settings().get('files') || []);
  // Started at the first document it is for: an XML file of another kind
  // costs no server.
  const startFor = (document) => {
    if (client !== undefined || vscode.languages.match(selector(), document) === 0) return undefined;
    client = new LanguageClient('ordalint', 'ordalint',
      serverOptions(context.extensionPath, settings().get('server.path'), process.env, process.platform, process.execPath),
      { documentSelector: selector(), initializationOptions: { ordalint: { notes: settings().get('notes') !== false } } });
    // A server that cannot be started is said by the client itself.
    return client.start().catch(() => undefined);
  };
  const startForOpen = () => Promise.all(vscode.workspace.textDocuments.map(startFor));
  context.subscriptions.push(
    vscode.workspace.onDidOpenTextDocument(startFor),
    // Another server or other patterns: the server started again, if one is
    // still wanted.
    vscode.workspace.onDidChangeConfiguration(async (event) => {
      if (!event.affectsConfiguration('ordalint')) return;
      await stop();
      await startForOpen();
    }),
    { dispose: stop });
  return startForOpen();
}

function deactivate() {
  return stop();
}

module.exports = { activate, deactivate };
