// The editor: CodeMirror with XML's highlighting, line numbers, folding,
// search, undo, bracket and tag matching, and the language server's
// knowledge through @codemirror/lsp-client: hover, completion, the
// diagnostics (each finding underlined, in the gutter and in the lint panel)
// with their quick fixes, and the outline. The server runs in the worker
// (engine.js); nothing of it is written again here.
import { EditorView, keymap, lineNumbers, highlightActiveLineGutter, highlightSpecialChars, drawSelection,
  highlightActiveLine, placeholder, showTooltip } from '@codemirror/view';
import { EditorState, Compartment, StateField, StateEffect } from '@codemirror/state';
import { syntaxHighlighting, HighlightStyle, bracketMatching, foldGutter, foldKeymap, indentOnInput, LanguageSupport,
  ensureSyntaxTree } from '@codemirror/language';
import { xmlLanguage } from '@codemirror/lang-xml';
import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import { search, searchKeymap, highlightSelectionMatches } from '@codemirror/search';
import { completionKeymap } from '@codemirror/autocomplete';
import { lintGutter, lintKeymap, setDiagnostics, forEachDiagnostic } from '@codemirror/lint';
import { LSPClient, LSPPlugin, serverCompletion, hoverTooltips } from '@codemirror/lsp-client';
import { tags } from '@lezer/highlight';
import * as engine from './engine.js';
import { findingOf } from './diagnostic.js';

// The colours are the page's (style.css), in both schemes.
const highlighting = HighlightStyle.define([
  { tag: [tags.tagName, tags.angleBracket], color: 'var(--hl-tag)' },
  { tag: tags.attributeName, color: 'var(--hl-key)' },
  { tag: [tags.attributeValue, tags.string], color: 'var(--hl-value)' },
  { tag: [tags.comment, tags.meta, tags.processingInstruction, tags.documentMeta], color: 'var(--hl-meta)' },
  { tag: tags.content, color: 'var(--fg)' },
  { tag: tags.invalid, color: 'var(--error)' },
]);

// A hover's text is the server's Markdown made HTML by the client; what it
// quotes comes from the file. Only text and a few plain elements are kept,
// without attributes: nothing of the file becomes markup that runs or loads.
const keptElements = new Set(['P', 'CODE', 'PRE', 'STRONG', 'EM', 'BR', 'HR', 'UL', 'OL', 'LI', 'SPAN']);
export function sanitizeHTML(html) {
  const parsed = new DOMParser().parseFromString(`<body>${html}</body>`, 'text/html');
  const clean = (node) => {
    for (const child of [...node.childNodes]) {
      if (child.nodeType === 1) {
        if (!keptElements.has(child.tagName)) {
          child.replaceWith(parsed.createTextNode(child.textContent));
          continue;
        }
        for (const attribute of [...child.attributes]) child.removeAttribute(attribute.name);
        clean(child);
      } else if (child.nodeType !== 3) {
        child.remove();
      }
    }
  };
  clean(parsed.body);
  return parsed.body.innerHTML;
}

const mono = 'ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, monospace';
// The editor's look, in the page's colours (style.css's properties, which
// reach into the editor's shadow root), in both schemes.
const look = EditorView.theme({
  '&': { height: '100%', backgroundColor: 'var(--bg)', color: 'var(--fg)' },
  '.cm-scroller': { fontFamily: mono, fontSize: '13px', lineHeight: '1.45' },
  '.cm-gutters': { backgroundColor: 'var(--surface)', color: 'var(--gutter)', borderRight: '1px solid var(--line)' },
  '.cm-activeLine': { backgroundColor: 'color-mix(in srgb, var(--current) 45%, transparent)' },
  '.cm-activeLineGutter': { backgroundColor: 'var(--current)', color: 'var(--fg)' },
  '.cm-cursor, .cm-dropCursor': { borderLeftColor: 'var(--fg)' },
  '&.cm-focused > .cm-scroller > .cm-selectionLayer .cm-selectionBackground, .cm-selectionBackground': { backgroundColor: 'var(--selection)' },
  '.cm-placeholder': { color: 'var(--muted)' },
  '&.cm-focused .cm-matchingBracket, .cm-matchingBracket': { backgroundColor: 'var(--current)', outline: '1px solid var(--current-edge)', color: 'inherit' },
  '&.cm-focused .cm-nonmatchingBracket, .cm-nonmatchingBracket': { color: 'var(--error)', backgroundColor: 'var(--error-bg)' },
  '.cm-tooltip': { backgroundColor: 'var(--bg)', color: 'var(--fg)', border: '1px solid var(--border)' },
  '.cm-tooltip-lint, .cm-lsp-hover-tooltip': { maxWidth: 'min(40rem, 90vw)', overflowWrap: 'anywhere', whiteSpace: 'pre-wrap' },
  '.cm-diagnostic-error': { borderLeftColor: 'var(--error)' },
  '.cm-diagnostic-warning': { borderLeftColor: 'var(--warning)' },
  '.cm-diagnostic-info': { borderLeftColor: 'var(--muted)' },
  // A value the loader drops, faded: in the muted colour, which keeps the
  // text's contrast (an opacity would not), over whatever highlights it.
  '.cm-dropped, .cm-dropped *': { color: 'var(--muted)' },
  '.cm-diagnosticAction': { backgroundColor: 'var(--current-edge)', color: 'var(--bg)', font: 'inherit', padding: '0.1rem 0.5rem' },
  '.cm-diagnosticSource': { color: 'var(--muted)', opacity: '1' },
  '.cm-diagnosticHint': { color: 'var(--hint)' },
  '.cm-panels': { backgroundColor: 'var(--surface)', color: 'var(--fg)' },
  '.cm-panel.cm-panel-lint ul [aria-selected]': { backgroundColor: 'var(--current)', color: 'var(--fg)' },
  '.cm-panel.cm-panel-lint ul:focus [aria-selected]': { backgroundColor: 'var(--current)', color: 'var(--fg)' },
  '.cm-textfield': { color: 'var(--fg)', backgroundColor: 'var(--bg)', border: '1px solid var(--border)' },
  '.cm-button': { color: 'var(--fg)', backgroundImage: 'none', backgroundColor: 'var(--surface)', border: '1px solid var(--border)' },
  '.cm-tooltip-autocomplete ul li[aria-selected]': { backgroundColor: 'var(--current-edge)', color: 'var(--bg)' },
  '.cm-completionDetail': { color: 'inherit', opacity: '0.85' },
  '.cm-completionMatchedText': { color: 'inherit' },
  '.cm-foldPlaceholder': { backgroundColor: 'var(--surface)', borderColor: 'var(--border)', color: 'var(--fg)' },
  '.cm-searchMatch': { backgroundColor: 'var(--warning-bg)', outline: '1px solid var(--warning)' },
  '.cm-selectionMatch': { backgroundColor: 'var(--surface-hover)' },
  '.cm-lsp-documentation code': { fontFamily: mono },
  '.cm-lsp-documentation hr': { border: 'none', borderTop: '1px solid var(--border)' },
});

// What the hover says, shown at the cursor from the keyboard (Ctrl-K or
// Cmd-K): until the cursor moves, the text changes, or Escape.
const setInfo = StateEffect.define();
const info = StateField.define({
  create: () => null,
  update(value, transaction) {
    for (const effect of transaction.effects) if (effect.is(setInfo)) return effect.value;
    return transaction.docChanged || transaction.selection ? null : value;
  },
  provide: (field) => showTooltip.from(field),
});

// Up to this length (UTF-16 units), the quick fixes of the whole text are
// asked for; past it, those of the part in sight.
const wholeTextFixes = 1 << 19;

export class Editor {
  // parent: the element that holds the editor. handlers: onDiagnostics(list,
  // fresh) after each set of findings (fresh: a new one, not the same with
  // its quick fixes), onChange().
  constructor(parent, handlers) {
    this.handlers = handlers;
    this.uriCount = 0;
    this.wrapping = new Compartment();
    this.server = new Compartment();
    this.diagnostics = []; // the last set, as the findings list shows it
    this.version = -1; // the version of the document they are of
    this.fixes = new Map(); // diagnostic key -> the server's quick fix
    this.syncTimer = 0;
    this.pullCount = 0;
    this.pullParams = null; // the request for diagnostics being answered
    this.resultId = undefined;
    this.fixRequest = 0;
    // While a file that is not UTF-8 is unedited, its findings are those of
    // its bytes (set by the page); the server's are not shown then.
    this.bytesFindings = false;
    this.connect();
    const narrow = matchMedia('(max-width: 800px)');
    this.narrow = narrow;
    // A shadow root of its own: CodeMirror's styles go into a constructed
    // sheet there, not an inline style element that the page's policy refuses.
    const root = parent.attachShadow({ mode: 'open' });
    this.view = new EditorView({ root, parent: root, state: this.newState('', 'config.plist') });
    narrow.addEventListener('change', () => this.view.dispatch({ effects: this.wrapping.reconfigure(this.wrapExtension()) }));
  }

  connect() {
    this.client = new LSPClient({
      // A check of a large file can take seconds in the worker.
      timeout: 600000,
      sanitizeHTML,
      extensions: [serverCompletion({ override: true }), hoverTooltips()],
    }).connect(engine.transport);
  }

  wrapExtension() {
    // On a phone the lines wrap: no part of the file is out of sight.
    return this.narrow.matches ? EditorView.lineWrapping : [];
  }

  newState(text, name) {
    this.uri = `file:///${++this.uriCount}/${encodeURIComponent(name)}`;
    this.diagnostics = [];
    this.version = -1;
    this.fixes = new Map();
    this.resultId = undefined;
    return EditorState.create({
      doc: text,
      extensions: [
        lineNumbers(), highlightActiveLineGutter(), foldGutter(), lintGutter(),
        highlightSpecialChars(), history(), drawSelection(), indentOnInput(),
        look, syntaxHighlighting(highlighting), bracketMatching(), highlightActiveLine(), highlightSelectionMatches(),
        search({ top: true }),
        // XML's grammar (highlighting, folding, indentation, tag matching)
        // without its own completion and closing of tags: the completion is
        // the server's, and these files are typed one element at a time.
        new LanguageSupport(xmlLanguage),
        placeholder('Paste the text of a config.plist here, or open a file.'),
        info,
        keymap.of([{ key: 'Mod-k', run: (view) => this.showInfo(view), preventDefault: true },
          { key: 'Escape', run: (view) => this.hideInfo(view) }, ...defaultKeymap, ...searchKeymap, ...historyKeymap,
          ...foldKeymap, ...completionKeymap, ...lintKeymap]),
        this.wrapping.of(this.wrapExtension()),
        // In the Tab order as a control of its own (axe asks it of the
        // scrolling region that holds it).
        EditorView.contentAttributes.of({ 'aria-label': `The text of ${name}`, tabindex: '0' }),
        EditorView.updateListener.of((update) => {
          if (update.docChanged) this.changed();
          else if (update.viewportChanged && update.state.doc.length > wholeTextFixes) this.requestFixes();
        }),
        this.server.of(this.client.plugin(this.uri, 'xml')),
      ],
    });
  }

  // A new text: a new document for the server, whose first findings come
  // as soon as it has checked it.
  open(text, name) {
    clearTimeout(this.syncTimer);
    this.view.setState(this.newState(text, name));
    this.pull();
  }

  text() {
    return this.view.state.doc.toString();
  }

  // The server is given the edits after a pause in typing, not on each key.
  changed() {
    this.handlers.onChange();
    clearTimeout(this.syncTimer);
    this.syncTimer = setTimeout(() => this.pull(), 300);
  }

  // The findings of the text as it now is: the edits go to the server, then
  // the request for its diagnostics (the client says it pulls them), in one
  // batch, so that they are of that version. An answer that a newer edit or
  // request has overtaken is dropped.
  async pull() {
    const plugin = LSPPlugin.get(this.view);
    if (!plugin) return;
    this.client.sync();
    const uri = this.uri;
    const file = this.client.workspace.getFile(uri);
    if (!file) return;
    const version = file.version;
    const request = ++this.pullCount;
    // A request still waiting for the worker is cancelled: when it goes in
    // the same batch as this one, the server does not check the older text.
    if (this.pullParams) this.client.cancelRequest(this.pullParams);
    const params = { textDocument: { uri }, previousResultId: this.resultId };
    this.pullParams = params;
    let result;
    try {
      result = await this.client.request('textDocument/diagnostic', params);
    } catch (e) {
      return;
    } finally {
      if (this.pullParams === params) this.pullParams = null;
    }
    if (request !== this.pullCount || uri !== this.uri || file.version !== version || !result) return;
    if (result.kind === 'unchanged') return;
    // The worker's time and memory for the batch that checked this text.
    this.checkFigures = engine.lastBatchFigures();
    this.resultId = result.resultId;
    this.publish({ uri, version, diagnostics: result.items });
  }

  // The server's findings of a version of the text (params as a
  // publication's: uri, version, diagnostics), as CodeMirror's
  // diagnostics, placed through the edits made since that version.
  publish(params) {
    const file = this.client.workspace.getFile(params.uri);
    const plugin = LSPPlugin.get(this.view);
    if (!file || !plugin || params.uri !== this.uri || (params.version != null && params.version !== file.version)) return;
    if (this.bytesFindings) return;
    const place = (position) => plugin.unsyncedChanges.mapPos(plugin.fromPosition(position, plugin.syncedDoc));
    this.version = file.version;
    this.fixes = new Map();
    this.show(true, params.diagnostics.map((item) => {
      const finding = findingOf(item);
      finding.from = place(item.range.start);
      finding.to = place(item.range.end);
      return finding;
    }));
    this.requestFixes();
  }

  // Findings made by the page itself (those of a file's bytes).
  showFindings(list) {
    this.version = -1;
    this.fixes = new Map();
    this.show(true, list);
  }

  // fresh: a new set of findings, not the same one with its fixes.
  show(fresh, list) {
    this.diagnostics = list;
    const state = this.view.state;
    const length = state.doc.length;
    const shown = list.map((d) => {
      const diagnostic = {
        from: Math.min(d.from, length),
        to: Math.min(Math.max(d.to, d.from), length),
        severity: d.severity,
        message: d.message,
        source: d.code || undefined,
      };
      // What the loader drops is faded, as editors show unnecessary code.
      if (d.note) diagnostic.markClass = 'cm-dropped';
      // The hint under the text, as the findings list shows it.
      if (d.hint) diagnostic.renderMessage = () => renderedMessage(d);
      const fix = this.fixes.get(keyOf(d));
      if (fix) diagnostic.actions = [{ name: fix.title, apply: () => this.applyFix(d) }];
      return diagnostic;
    });
    this.view.dispatch(setDiagnostics(state, shown));
    this.handlers.onDiagnostics(list, fresh);
  }

  // The quick fixes of the findings, from the server (each one it offers is
  // a sure fix that adds no finding, checked again there): of the whole text
  // when it is small, else of the part in sight, since each fix offered costs
  // the server two checks.
  async requestFixes() {
    const plugin = LSPPlugin.get(this.view);
    if (!plugin || this.version < 0 || this.diagnostics.length === 0) return;
    const request = ++this.fixRequest;
    const version = this.version;
    const doc = plugin.syncedDoc;
    const whole = doc.length <= wholeTextFixes;
    const from = whole ? 0 : this.view.viewport.from;
    const to = whole ? doc.length : this.view.viewport.to;
    if (!plugin.unsyncedChanges.empty) return;
    const params = {
      textDocument: { uri: this.uri },
      range: { start: plugin.toPosition(from, doc), end: plugin.toPosition(Math.min(to, doc.length), doc) },
      context: { diagnostics: [], only: ['quickfix'] },
    };
    let actions;
    try {
      actions = await this.client.request('textDocument/codeAction', params);
    } catch (e) {
      return;
    }
    if (request !== this.fixRequest || version !== this.version || !Array.isArray(actions)) return;
    let added = false;
    for (const action of actions) {
      const edits = action.edit && action.edit.changes && action.edit.changes[this.uri];
      if (!edits || !action.diagnostics || action.diagnostics.length === 0) continue;
      const key = keyOf(action.diagnostics[0]);
      if (!this.fixes.has(key)) added = true;
      this.fixes.set(key, { title: action.title, edits, version });
    }
    if (added) this.show(false, this.diagnostics);
  }

  // Whether the finding has a quick fix the server offered.
  hasFix(diagnostic) {
    return this.fixes.has(keyOf(diagnostic));
  }

  // Makes the server's fix of the finding in the editor: its edits, at the
  // places of the version they were made for, through what changed since.
  applyFix(diagnostic) {
    const fix = this.fixes.get(keyOf(diagnostic));
    const plugin = LSPPlugin.get(this.view);
    if (!fix || !plugin || fix.version !== this.version) return false;
    const place = (position) => plugin.unsyncedChanges.mapPos(plugin.fromPosition(position, plugin.syncedDoc));
    const changes = fix.edits.map((edit) => ({ from: place(edit.range.start), to: place(edit.range.end), insert: edit.newText }));
    this.view.dispatch({ changes, userEvent: 'input.fix' });
    return true;
  }

  // Replaces the text with another that has the same lines but a few: only
  // the lines that differ change, so that undo, the cursor and the scroll
  // stay where they were.
  replaceText(text) {
    const doc = this.view.state.doc;
    const lines = text.split('\n');
    let changes;
    if (lines.length !== doc.lines) {
      changes = { from: 0, to: doc.length, insert: text };
    } else {
      changes = [];
      for (let n = 1; n <= doc.lines; n++) {
        const line = doc.line(n);
        if (line.text !== lines[n - 1]) changes.push({ from: line.from, to: line.to, insert: lines[n - 1] });
      }
    }
    this.view.dispatch({ changes, userEvent: 'input.fix' });
  }

  // The hover of the place at the cursor, as a tooltip there.
  showInfo(view) {
    const plugin = LSPPlugin.get(view);
    if (!plugin) return false;
    const position = view.state.selection.main.head;
    this.client.sync();
    this.client.request('textDocument/hover', { textDocument: { uri: this.uri }, position: plugin.toPosition(position) }).then((result) => {
      if (!result || view.state.selection.main.head !== position) return;
      const create = () => {
        const dom = document.createElement('div');
        dom.className = 'cm-lsp-hover-tooltip cm-lsp-documentation';
        dom.innerHTML = plugin.docToHTML(result.contents);
        return { dom };
      };
      view.dispatch({ effects: setInfo.of({ pos: position, above: true, create }) });
    }, () => {});
    return true;
  }

  hideInfo(view) {
    if (view.state.field(info) === null) return false;
    view.dispatch({ effects: setInfo.of(null) });
    return true;
  }

  // Puts the cursor at a place and brings it into sight. The lines that come
  // into sight are parsed first (for a while at most), so that they are
  // drawn highlighted at once: else the parser, reaching them a moment
  // later, draws them again, and the element under a pointer that has not
  // moved since is gone, which leaves its hover with nothing to show.
  moveTo(from) {
    const { state } = this.view;
    const position = Math.min(from, state.doc.length);
    const screen = Math.ceil(this.view.scrollDOM.clientHeight / this.view.defaultLineHeight);
    const last = state.doc.line(Math.min(state.doc.lines, state.doc.lineAt(position).number + screen));
    ensureSyntaxTree(state, last.to, 50);
    this.view.dispatch({ selection: { anchor: position }, effects: EditorView.scrollIntoView(position, { y: 'center' }) });
  }

  lineOf(position) {
    return this.view.state.doc.lineAt(Math.min(position, this.view.state.doc.length)).number;
  }

  // The outline: the server's document symbols.
  async outline() {
    const plugin = LSPPlugin.get(this.view);
    if (!plugin) return [];
    this.client.sync();
    const symbols = await this.client.request('textDocument/documentSymbol', { textDocument: { uri: this.uri } });
    return Array.isArray(symbols) ? symbols : [];
  }

  // The server was lost (its engine stopped): a new one gets the text.
  reconnect() {
    this.client.disconnect();
    this.connect();
    this.view.dispatch({ effects: this.server.reconfigure([]) });
    this.uri = `file:///${++this.uriCount}/config.plist`;
    this.view.dispatch({ effects: this.server.reconfigure(this.client.plugin(this.uri, 'xml')) });
  }

  focus() {
    this.view.focus();
  }

  // The diagnostics as CodeMirror holds them (for the tests).
  shownDiagnostics() {
    const list = [];
    forEachDiagnostic(this.view.state, (d, from, to) => list.push({ from, to, severity: d.severity, message: d.message, actions: (d.actions || []).map((a) => a.name) }));
    return list;
  }
}

function renderedMessage(finding) {
  const box = document.createElement('span');
  const hint = document.createElement('span');
  hint.className = 'cm-diagnosticHint';
  hint.textContent = `hint: ${finding.hint}`;
  box.append(finding.message, document.createElement('br'), hint);
  return box;
}

// A finding as the server names it in a quick fix: its range and text.
function keyOf(diagnostic) {
  if (!diagnostic.range) return '';
  const { start, end } = diagnostic.range;
  return `${start.line}:${start.character}-${end.line}:${end.character} ${diagnostic.message}`;
}
