// ESLint's recommended rules for every JavaScript file of the repository, with
// the globals of where each runs: the page's modules in the browser, the
// worker's scripts in a worker (heap.js under node too), the rest under node.
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['out/**', 'build/**', 'build-*/**', 'node_modules/**'] },
  js.configs.recommended,
  {
    files: ['web/*.js'],
    languageOptions: { sourceType: 'module', globals: globals.browser },
  },
  {
    files: ['web/worker.js', 'web/heap.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.worker, module: 'readonly' } },
  },
  {
    files: ['web/site.js', 'tests/web/*.js', 'bench/*.js'],
    // Their callbacks for page.evaluate run in the page.
    languageOptions: { sourceType: 'commonjs', globals: { ...globals.node, ...globals.browser } },
  },
  {
    // The npm package's launchers and the VS Code extension; emscripten's
    // libraries name their globals themselves.
    files: ['npm/**/*.js', 'editors/vscode/*.js'],
    languageOptions: { sourceType: 'commonjs', globals: globals.node },
  },
  {
    files: ['src/**/*.js'],
    languageOptions: { sourceType: 'script' },
  },
  {
    files: ['**/*.mjs'],
    languageOptions: { sourceType: 'module', globals: globals.node },
  },
  {
    rules: {
      'no-unused-vars': ['error', { caughtErrors: 'none' }],
    },
  },
];
