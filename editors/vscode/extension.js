// A thin client: starts the installed ordalint-lsp for XML documents (a
// .plist is one) and leaves the rest to vscode-languageclient.
// VS Code loads it as a CommonJS module under node.
/* global require, module */
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

async function activate(context) {
  const command = vscode.workspace.getConfiguration('ordalint').get('server.path') || 'ordalint-lsp';
  client = new LanguageClient('ordalint', 'ordalint',
    { command, args: ['--stdio'] },
    { documentSelector: [{ scheme: 'file', language: 'xml' }, { scheme: 'untitled', language: 'xml' }] });
  context.subscriptions.push(client);
  await client.start();
}

function deactivate() {
  return client === undefined ? undefined : client.stop();
}

module.exports = { activate, deactivate };
