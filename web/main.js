// The page: a file opened in the editor (dropped, chosen, pasted, the
// example, or from a link), its findings beside it as the text changes, the
// outline and the key reference, and the actions on the file: save, fix
// all, redact, copy a link, copy or download the report, compare it with
// another file (two dropped or chosen at once: the first with the second,
// which opens in the editor). The checks run in
// the worker (engine.js), the editor is editor.js.
import * as engine from './engine.js';
import { Editor } from './editor.js';
import { FindingsList, findingText } from './findings.js';
import { OutlineView } from './outline.js';
import { KeyReference } from './keyref.js';
import { decodeFile, displayText, encodeText, offsetMapper } from './text.js';
import { linkOf, textOfLink } from './link.js';
import { partition } from './diagnostic.js';
import example from '../examples/config-with-findings.plist';

const $ = (id) => document.getElementById(id);

// The file in the editor: its name, the handle it can be written back
// through (File System Access), its line break, and, for a file that is not
// UTF-8 while it is unedited, its bytes (whose findings are shown then).
let file = { name: 'config.plist', handle: null, lineBreak: '\n', bytes: null, encoding: 'utf-8' };
let shown = 0; // sets of findings put on screen, for whoever waits for the next one
let opened = 0; // files opened, so that a late answer about an earlier one is dropped
// The file the editor's text is compared with ({ name, bytes }), while the
// comparison is shown; comparisons asked for, so that only the newest shows.
let compared = null;
let comparing = 0;

const keyReference = new KeyReference($('keyref-box'), $('keyref-search'), $('keyref-count'), $('keyref'));
const outline = new OutlineView($('outline'), (position) => {
  editor.moveTo(editor.view.state.doc.line(position.line + 1).from + position.character);
  editor.focus();
});
let current = []; // the errors and warnings listed, in order
const findingsList = new FindingsList($('findings'), (index) => editor.moveTo(current[index].from), (index) => {
  if (editor.applyFix(current[index])) say('Fix made. Save to keep it.');
});

// The notes: the values the loader drops, listed apart from the findings.
let notes = [];
const notesList = new FindingsList($('notes'), (index) => editor.moveTo(notes[index].from), () => {});

const editor = new Editor($('editor'), {
  onDiagnostics: showFindings,
  onChange: edited,
});

function say(text) {
  $('action-state').textContent = text;
}

function setEngineState(text) {
  $('engine-state').textContent = text;
}

function plural(n, one, many) {
  return `${n} ${n === 1 ? one : many}`;
}

// The editor's findings, in the list and the summary.
function showFindings(list, fresh) {
  ({ findings: current, notes } = partition(list));
  const stopped = list.some((d) => d.severity === 'info' && d.code === 'not-checked') || file.stoppedBytes;
  const errors = current.filter((d) => d.severity === 'error').length;
  const warnings = current.length - errors;
  if (current.length === 0 && !stopped) {
    // ordalint's own congratulation line, as it prints it.
    $('summary').textContent = 'Your plist looks so wonderful. Well done!';
  } else {
    $('summary').textContent = `${plural(errors, 'error', 'errors')}, ${plural(warnings, 'warning', 'warnings')}.`;
  }
  $('read-state').textContent = stopped
    ? 'The read stopped at broken markup: the rest of the file was not checked.'
    : 'The file was read to its end.';
  // Counted once the list is whole, for whoever waits for the findings.
  findingsList.onRendered = () => {
    findingsList.onRendered = () => {};
    if (fresh) document.body.dataset.shown = String(++shown);
    else document.body.dataset.fixes = String(Number(document.body.dataset.fixes || 0) + 1);
  };
  findingsList.show(current, current.map((d) => editor.lineOf(d.from)), (index) => editor.hasFix(current[index]));
  $('notes-box').hidden = notes.length === 0;
  $('notes-title').textContent = `${plural(notes.length, 'note', 'notes')}: what the loader drops`;
  notesList.show(notes, notes.map((d) => editor.lineOf(d.from)), () => false);
  $('fix-all').disabled = !current.some((d) => d.hint);
  if (!$('outline-panel').hidden) refreshOutline();
  // The text checked again: compared again too.
  if (fresh && compared) showComparison();
}

async function refreshOutline() {
  try {
    outline.show(await editor.outline());
  } catch (e) {
    // A newer request took its place.
  }
}

// The first edit of a file that is not UTF-8: from now on the findings are
// those of the text as it will be saved, the server's.
function edited() {
  // Text pasted or typed into the empty editor is a file like another.
  if (document.body.dataset.file !== 'open') {
    document.body.dataset.file = 'open';
    $('file-name').textContent = file.name;
  }
  if (file.bytes === null) return;
  file.bytes = null;
  file.stoppedBytes = false;
  editor.bytesFindings = false;
  showNotice();
}

function showNotice() {
  const parts = [];
  if (file.encoding !== 'utf-8') {
    const name = file.encoding === 'latin1' ? 'Latin-1' : file.encoding === 'utf-16le' ? 'UTF-16 (little-endian)' : 'UTF-16 (big-endian)';
    parts.push(`This file is not UTF-8: it is shown decoded from ${name}. The boot loader reads the file's bytes as they are, so the findings shown are those of those bytes${file.bytes === null ? ' (until the first edit: now they are those of the text as it will be saved)' : ''}. Saving writes UTF-8.`);
  }
  if (file.mixed) {
    parts.push(`This file's lines end in more than one way: saving ends them all as its first line does (${file.lineBreak === '\r\n' ? 'CR LF' : file.lineBreak === '\r' ? 'CR' : 'LF'}).`);
  }
  $('notice').hidden = parts.length === 0;
  $('notice').textContent = parts.join(' ');
}

// Opens bytes in the editor under name; handle: the file's handle when it
// can be written back.
async function openBytes(bytes, name, handle = null) {
  const mine = ++opened;
  closeComparison();
  const decoded = decodeFile(bytes);
  file = { name, handle, lineBreak: decoded.lineBreak, mixed: decoded.mixed, encoding: decoded.encoding, bytes: null, stoppedBytes: false };
  engine.setLineBreak(decoded.lineBreak === '\r\n' ? '\r\n' : '\n');
  document.body.dataset.file = 'open';
  $('file-name').textContent = name;
  say('');
  editor.bytesFindings = decoded.encoding !== 'utf-8';
  editor.open(decoded.text, name);
  showNotice();
  if (decoded.encoding === 'utf-8') return;
  // The findings of the bytes as they are, placed in the decoded text.
  file.bytes = bytes;
  const answer = await engine.check(bytes.slice(0).buffer, name);
  if (mine !== opened || file.bytes === null) return;
  if (answer.failure) {
    say(failureText(answer, bytes.length));
    return;
  }
  const place = offsetMapper(decoded);
  const report = answer.report;
  file.stoppedBytes = !report.readToEnd;
  const list = report.findings.map((f) => ({
    from: place(f.place ? f.place.start.offset : 0),
    to: place(f.place ? f.place.end.offset : 0),
    severity: f.severity,
    message: displayText(f.text.replace(/\n+$/, '')),
    hint: f.hint ? displayText(f.hint) : '',
    code: f.rule,
  }));
  editor.showFindings(list);
}

function failureText(answer, size) {
  if (answer.failure === 'memory') {
    return `This file is ${size} bytes long: too large for the memory this browser gives the page, which needs the file, a copy of it and its tree at once. The command line checks it with the memory of the whole computer.`;
  }
  if (answer.failure === 'worker') {
    return `The check stopped: ${answer.message}. The browser may have run out of memory for this file of ${size} bytes; the command line checks it with the memory of the whole computer.`;
  }
  return `The check stopped with a fatal error${answer.printed ? `:\n${answer.printed}` : ` (${answer.message}).`}`;
}

async function openFile(blob, handle = null) {
  if (blob.size >= 2 ** 31 - 1) {
    say(`This file is ${blob.size} bytes long: too large for this page.`);
    return;
  }
  say('Reading the file…');
  const bytes = new Uint8Array(await blob.arrayBuffer());
  await openBytes(bytes, blob.name || 'config.plist', handle);
}

// Two files: the second opens in the editor, compared with the first.
async function openTwo(older, newer, handle = null) {
  const bytes = new Uint8Array(await older.arrayBuffer());
  await openFile(newer, handle);
  compareWith(bytes, older.name || 'config.plist');
}

function compareWith(bytes, name) {
  compared = { bytes, name };
  showComparison();
}

function closeComparison() {
  compared = null;
  $('comparison-box').hidden = true;
}

// The comparison of the file compared with (OLD) and the editor's text as
// the reports are of it (NEW), ordalint-each --compare's text (or JSON). Of
// two files of one name, each is named after a folder, old/ or new/.
async function compare(json) {
  const names = compared.name === file.name ? [`old/${file.name}`, `new/${file.name}`] : [compared.name, file.name];
  const answer = await engine.compare(compared.bytes.slice(0).buffer, names[0], reportBytes().buffer, names[1], json);
  if (answer.failure) {
    say(failureText(answer, 0));
    return null;
  }
  return { names, ...answer };
}

async function showComparison() {
  const mine = ++comparing;
  const answer = await compare(false);
  if (!answer || mine !== comparing || !compared) return;
  const lines = answer.compared.split('\n');
  lines.pop();
  // Its last line says whether they differ; a read that stopped, the lines
  // ordalint-each writes on standard error.
  $('comparison-summary').textContent = answer.status === 2 ? 'These files cannot be compared: a read stopped.' : lines.pop();
  $('comparison-title').textContent = `${answer.names[0]} compared with ${answer.names[1]}, the editor's text`;
  $('comparison').replaceChildren(...lines.map((line) => {
    const item = document.createElement('li');
    item.textContent = line;
    item.dataset.kind = line.slice(0, line.indexOf(' '));
    return item;
  }));
  $('comparison-box').hidden = false;
  document.body.dataset.compared = String(Number(document.body.dataset.compared || 0) + 1);
}

async function downloadComparison() {
  const answer = await compare(true);
  if (answer) download(answer.compared, 'application/json', `${file.name.replace(/\.[^.]*$/, '')}.compared.json`);
}

// The bytes Save writes: the editor's text, with the file's line break.
function savedBytes() {
  return encodeText(editor.text(), file.lineBreak);
}

// The bytes the reports are of: the file's own while a file that is not
// UTF-8 is unedited, else what Save would write.
function reportBytes() {
  return file.bytes !== null ? file.bytes.slice(0) : savedBytes();
}

async function save() {
  const bytes = savedBytes();
  if (file.handle && file.handle.createWritable) {
    try {
      const writable = await file.handle.createWritable();
      await writable.write(bytes);
      await writable.close();
      say(`Saved ${file.name} (${plural(bytes.length, 'byte', 'bytes')}).`);
      return;
    } catch (e) {
      // Refused (the permission withdrawn, for one): downloaded instead.
    }
  }
  download(bytes, 'application/xml', file.name);
  say(`Downloaded ${file.name} (${plural(bytes.length, 'byte', 'bytes')}): put it in the place of the old one.`);
}

// A Blob's download: nothing leaves the computer, and it works from file://.
function download(contents, type, fileName) {
  const url = URL.createObjectURL(new Blob([contents], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

async function fixAll() {
  const mine = opened;
  const answer = await engine.fixAll(savedBytes().buffer, file.name);
  if (mine !== opened) return;
  if (answer.failure) {
    say(failureText(answer, editor.text().length));
    return;
  }
  if (!answer.made) {
    say('No fix was made: no finding has a sure fix that adds no finding.');
    return;
  }
  const text = new TextDecoder('utf-8').decode(answer.fixed);
  editor.replaceText(file.lineBreak === '\n' ? text : text.split(file.lineBreak).join('\n'));
  say(`${plural(answer.made, 'fix', 'fixes')} made, as ordalint-each --fix makes them. Save to keep them; undo (Ctrl-Z) takes them back.`);
}

async function copyText(text, what) {
  try {
    await navigator.clipboard.writeText(text);
    say(`${what} copied.`);
    return;
  } catch (error) {
    // Served over plain HTTP from another computer, the page has no
    // clipboard API: the older way still copies a selection.
  }
  const area = document.createElement('textarea');
  area.value = text;
  area.setAttribute('readonly', '');
  area.className = 'offscreen';
  document.body.append(area);
  area.select();
  const copied = document.execCommand('copy');
  area.remove();
  say(copied ? `${what} copied.` : 'The browser did not allow copying.');
}

async function report() {
  const answer = await engine.check(reportBytes().buffer, file.name);
  if (answer.failure) {
    say(failureText(answer, 0));
    return null;
  }
  return answer;
}

async function copyReport() {
  const answer = await report();
  if (answer) await copyText(answer.text, 'The report');
}

async function downloadReport() {
  const answer = await report();
  if (answer) download(answer.json, 'application/json', `${file.name.replace(/\.[^.]*$/, '')}.ordalint.json`);
}

async function redact() {
  const answer = await engine.redact(savedBytes().buffer);
  if (answer.failure) {
    say(failureText(answer, 0));
    return;
  }
  const text = new TextDecoder('utf-8').decode(answer.redacted);
  editor.replaceText(file.lineBreak === '\n' ? text : text.split(file.lineBreak).join('\n'));
  say(answer.count === 0 ? 'Nothing to redact: no value identifies a machine.'
    : `${plural(answer.count, 'value', 'values')} replaced by placeholders. Undo (Ctrl-Z) brings them back.`);
}

async function copyLink() {
  let bytes = savedBytes();
  if ($('link-redacted').checked) {
    const answer = await engine.redact(bytes.buffer);
    if (answer.failure) {
      say(failureText(answer, 0));
      return;
    }
    bytes = new Uint8Array(answer.redacted);
  }
  const link = await linkOf(location.href, bytes, file.name);
  history.replaceState(null, '', link);
  await copyText(link, $('link-redacted').checked ? 'A link to the redacted text' : 'A link to the text');
}

async function openLink() {
  const linked = await textOfLink(location.hash);
  if (linked) await openBytes(linked.bytes, linked.name);
  return linked !== null;
}

function choose() {
  // Opened through the File System Access API, the file can be saved in place.
  if (window.showOpenFilePicker) {
    window.showOpenFilePicker({ multiple: true, types: [{ description: 'Property lists', accept: { 'application/xml': ['.plist', '.xml'] } }] })
      .then(async ([handle, second]) => (second ? openTwo(await handle.getFile(), await second.getFile(), second)
        : openFile(await handle.getFile(), handle)), () => {});
  } else {
    $('picker').click();
  }
}

// Tabs: a click or the arrow keys choose the panel.
function wireTabs() {
  const tabs = [...document.querySelectorAll('#tabs [role="tab"]')];
  const choose = (tab) => {
    for (const other of tabs) {
      const selected = other === tab;
      other.setAttribute('aria-selected', String(selected));
      other.tabIndex = selected ? 0 : -1;
      $(other.getAttribute('aria-controls')).hidden = !selected;
    }
    if (tab.id === 'tab-outline') refreshOutline();
  };
  for (const tab of tabs) {
    tab.addEventListener('click', () => choose(tab));
    tab.addEventListener('keydown', (event) => {
      const at = tabs.indexOf(tab);
      let next = null;
      if (event.key === 'ArrowRight') next = tabs[(at + 1) % tabs.length];
      else if (event.key === 'ArrowLeft') next = tabs[(at + tabs.length - 1) % tabs.length];
      else if (event.key === 'Home') next = tabs[0];
      else if (event.key === 'End') next = tabs[tabs.length - 1];
      if (!next) return;
      event.preventDefault();
      choose(next);
      next.focus();
    });
  }
}

function wire() {
  $('example').addEventListener('click', () => openBytes(new TextEncoder().encode(example), 'config.plist'));
  $('choose').addEventListener('click', choose);
  $('open').addEventListener('click', choose);
  // One file opens; of two, the second opens compared with the first.
  const opening = (files) => {
    if (files.length > 1) openTwo(files[0], files[1]);
    else if (files[0]) openFile(files[0]);
  };
  $('picker').addEventListener('change', () => {
    opening($('picker').files);
    $('picker').value = '';
  });
  $('compare-with').addEventListener('click', () => $('compare-picker').click());
  $('compare-picker').addEventListener('change', async () => {
    const picked = $('compare-picker').files[0];
    $('compare-picker').value = '';
    if (picked) compareWith(new Uint8Array(await picked.arrayBuffer()), picked.name);
  });
  $('comparison-json').addEventListener('click', downloadComparison);
  $('comparison-close').addEventListener('click', () => {
    closeComparison();
    $('compare-with').focus();
  });
  // A file dropped anywhere opens; the browser does not leave the page.
  window.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('over');
  });
  window.addEventListener('dragleave', () => document.body.classList.remove('over'));
  window.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('over');
    opening(event.dataTransfer.files);
  }, true);
  $('save').addEventListener('click', save);
  $('fix-all').addEventListener('click', fixAll);
  $('redact').addEventListener('click', redact);
  $('copy-link').addEventListener('click', copyLink);
  $('copy').addEventListener('click', copyReport);
  $('download').addEventListener('click', downloadReport);
  const filters = () => findingsList.setFilters($('show-errors').checked, $('show-warnings').checked);
  $('show-errors').addEventListener('change', filters);
  $('show-warnings').addEventListener('change', filters);
  window.addEventListener('hashchange', openLink);
  // Ctrl-S or Cmd-S anywhere on the page saves the file, not the page.
  window.addEventListener('keydown', (event) => {
    if ((event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey && event.key.toLowerCase() === 's') {
      event.preventDefault();
      save();
    }
  });
  wireTabs();
}

wire();
engine.onServerStopped((failure) => {
  say(failureText(failure, editor.text().length));
  editor.reconnect();
});
setEngineState('Loading the checker…');
engine.load().then(
  async () => {
    const schema = engine.schema();
    if (schema) keyReference.show(schema);
    setEngineState('Ready.');
    document.body.dataset.engine = 'ready';
    await openLink();
  },
  (error) => {
    document.body.dataset.engine = 'broken';
    setEngineState(location.protocol === 'file:'
      ? 'This browser does not run the checker from a file:// address. Serve the folder with any web server (for example: python3 -m http.server) and open it from there, or open ordalint.html, the page as one file, which runs from disk.'
      : `The checker could not be loaded: ${error && error.message || error}`);
  });

// For the tests and the benchmark: the page's state, read without the DOM.
window.ordalintPage = { editor, findingText, savedBytes, openBytes };
