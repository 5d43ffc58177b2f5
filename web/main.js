// The page: the input (drop, picker, paste), the summary, the findings list
// and the file view, and the fixes made one finding at a time with the fixed
// file to download. The check and the fixes run in the worker (engine.js).
import * as engine from './engine.js';
import { FindingsList } from './findings.js';
import { FileView } from './fileview.js';
import { KeyReference } from './keyref.js';
import { displayText } from './text.js';

// Files larger than this show a progress bar and a cancel button.
const largeFile = 1 << 20;

const $ = (id) => document.getElementById(id);
const fileView = new FileView($('file-view'));
const keyReference = new KeyReference($('keyref-box'), $('keyref-search'), $('keyref-count'), $('keyref'));
// A finding selected (by click or with the keys) also opens its key in the
// reference, so that the keyboard reaches it too.
const findingsList = new FindingsList($('findings'), (index, line) => {
  if (line > 0) fileView.highlight(line);
  const finding = findingsList.findings[index];
  if (finding && finding.path) keyReference.reveal(finding.path);
}, (path) => keyReference.reveal(path, { intoView: true }), (index) => applyFix(index));

let last = null; // { name, json, text, bytes, fixes } of the report on screen (fixes: how many made in bytes)
let reading = null; // the FileReader of a file being read
let generation = 0; // what a late answer compares against, after a cancel
let shown = 0; // reports put on screen, for whoever waits for the next one
let fixing = 0; // the generation of the fix being made, 0 when none

function setEngineState(text) {
  $('engine-state').textContent = text;
}

function setBusy(label, fraction) {
  $('busy').hidden = label === null;
  // The engine's state line would say "Ready." under "Reading the file…".
  $('engine-state').hidden = label !== null;
  if (label === null) return;
  $('busy-label').textContent = label;
  const progress = $('progress');
  if (fraction === null) progress.removeAttribute('value');
  else progress.value = fraction;
}

function readFile(file) {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reading = reader;
    reader.onprogress = (event) => {
      if (event.lengthComputable && file.size > largeFile) setBusy('Reading the file…', event.loaded / event.total);
    };
    reader.onload = () => resolve(reader.result);
    reader.onerror = () => reject(reader.error);
    reader.onabort = () => resolve(null);
    reader.readAsArrayBuffer(file);
  });
}

function tooLarge(size) {
  return `This file is ${size} bytes long: too large for the memory this browser gives the page, which needs the file, a copy of it and its tree at once. The command line checks it with the memory of the whole computer.`;
}

async function checkFile(file) {
  const mine = ++generation;
  // The engine's memory is 32-bit: such a file cannot even be handed over.
  if (file.size >= 2 ** 31 - 1) {
    showProblem(file.name, tooLarge(file.size));
    return;
  }
  if (file.size > largeFile) setBusy('Reading the file…', 0);
  let bytes;
  try {
    bytes = await readFile(file);
  } catch (error) {
    reading = null;
    setBusy(null);
    if (mine === generation) showProblem(file.name, `The file could not be read: ${error && error.message || error}`);
    return;
  }
  reading = null;
  if (bytes === null || mine !== generation) return;
  await checkBytes(bytes, file.name, mine);
}

// Hands bytes to the engine with ask (engine.check or engine.fix) and
// resolves with its answer, or with null when the page has moved on or the
// answer is a failure, which is then shown in place of a report.
async function askEngine(bytes, name, mine, ask) {
  if (bytes.byteLength > largeFile) setBusy('Checking…', null);
  else setBusy(null);
  const size = bytes.byteLength;
  const answer = await ask(bytes).catch((error) => ({ failure: 'worker', message: error && error.message || String(error) }));
  if (mine !== generation || answer.failure === 'cancelled') return null;
  setBusy(null);
  if (answer.failure === 'memory') {
    showProblem(name, tooLarge(size));
    return null;
  }
  if (answer.failure === 'worker') {
    showProblem(name, `The check stopped: ${answer.message}. The browser may have run out of memory for this file of ${size} bytes; the command line checks it with the memory of the whole computer.`);
    return null;
  }
  if (answer.failure === 'fatal') {
    showProblem(name, `The check stopped with a fatal error${answer.printed ? `:\n${answer.printed}` : ` (${answer.message}).`}`);
    return null;
  }
  return answer;
}

async function checkBytes(bytes, name, mine) {
  const started = performance.now();
  // The view keeps its own copy while the worker checks the original.
  const copy = new Uint8Array(bytes.slice(0));
  const answer = await askEngine(bytes, name, mine, (b) => engine.check(b, name));
  if (answer === null) return;
  await showReport(name, answer, copy, 0);
  $('result').dataset.milliseconds = String(Math.round(performance.now() - started));
  setEngineState(`Checked in ${Math.round(answer.milliseconds)} ms.`);
}

// The fix of the finding at index of the report on screen, made by the
// engine in the text on screen, which then becomes the fixed text, checked
// again. The file on disk is not touched: the fixed one is downloaded.
async function applyFix(index) {
  if (!last || fixing === generation) return;
  const mine = ++generation;
  fixing = mine;
  const { name, bytes, fixes } = last;
  const finding = findingsList.findings[index];
  const position = findingsList.positionOf(index);
  const answer = await askEngine(bytes.slice(0).buffer, name, mine, (b) => engine.fix(b, name, index));
  if (fixing === mine) fixing = 0;
  if (answer === null) return;
  if (!answer.made) {
    findingsList.dropFix(index);
    $('fix-state').textContent = 'The fix was not made: the file would have findings it has not.';
    return;
  }
  // The page and the list stay where they were, as in an editor.
  const scrolled = { page: window.scrollY, list: $('findings-box').scrollTop };
  await showReport(name, answer, new Uint8Array(answer.fixed), fixes + 1);
  window.scrollTo(window.scrollX, scrolled.page);
  $('findings-box').scrollTop = scrolled.list;
  const edit = finding.fix.text === '' ? `removed text at line ${finding.fix.line}` : `line ${finding.fix.line} now has ${displayText(finding.fix.text)}`;
  $('fix-state').textContent = `Fix made: ${edit}. ${plural(fixes + 1, 'fix', 'fixes')} made on this page: download the fixed file to keep ${fixes === 0 ? 'it' : 'them'}.`;
  // The fixed line in sight, and the keyboard goes on from where the fixed
  // finding stood.
  fileView.scrollToLine(finding.fix.line);
  if (!findingsList.focusPosition(position)) $('download-fixed').focus();
}

function plural(n, one, many) {
  return `${n} ${n === 1 ? one : many}`;
}

// The page's own thread does the rest in steps, so that a large report does
// not hold it for long at once.
function nextTask() {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

// fixes: how many fixes the page made in bytes (0 for a file as it came).
async function showReport(name, answer, bytes, fixes) {
  const report = answer.report;
  last = { name, json: answer.json, text: answer.text, bytes, fixes };
  $('result').hidden = false;
  $('file-name').textContent = name;
  const errors = report.findings.filter((f) => f.severity === 'error').length;
  const warnings = report.findings.length - errors;
  if (report.outcome !== 'checked' && report.outcome !== 'stopped') {
    $('summary').textContent = report.refusal || report.outcome;
  } else if (report.findings.length === 0 && report.readToEnd) {
    // ordalint's own congratulation line, as it prints it.
    $('summary').textContent = answer.text.replace(/\n$/, '');
  } else {
    $('summary').textContent = `${plural(errors, 'error', 'errors')}, ${plural(warnings, 'warning', 'warnings')}.`;
  }
  $('read-state').textContent = report.readToEnd
    ? 'The file was read to its end.'
    : 'The read stopped at broken markup: the rest of the file was not checked.';
  $('result').dataset.outcome = report.outcome;
  // A file without findings gets the file view alone, not an empty list.
  $('result').dataset.findings = String(report.findings.length);
  const marks = report.findings.map((finding) => ({
    severity: finding.severity,
    line: finding.line,
    range: finding.range,
    keyRange: finding.keyRange,
    place: finding.place,
    shown: `${finding.severity === 'error' ? 'Error' : 'Warning'}: ${displayText(finding.text)}`,
  }));
  // The file view measures itself while the list is still short; the long
  // list is laid out in the next task.
  findingsList.show([]);
  fileView.show(bytes, marks);
  await nextTask();
  findingsList.setFilters($('show-errors').checked, $('show-warnings').checked);
  findingsList.show(report.findings, answer.fixable);
  $('copy-state').textContent = '';
  $('fix-state').textContent = '';
  $('download-fixed').hidden = fixes === 0;
  document.body.dataset.shown = String(++shown);
}

function showProblem(name, message) {
  last = null;
  $('result').hidden = false;
  $('result').dataset.outcome = 'problem';
  $('result').dataset.findings = '0';
  $('file-name').textContent = name;
  $('summary').textContent = message;
  $('read-state').textContent = '';
  $('fix-state').textContent = '';
  $('download-fixed').hidden = true;
  findingsList.show([]);
  fileView.show(new Uint8Array(0), []);
  document.body.dataset.shown = String(++shown);
}

function cancel() {
  generation++;
  if (reading) reading.abort();
  engine.cancel();
  setBusy(null);
  setEngineState('Cancelled.');
}

async function copyReport() {
  if (!last) return;
  try {
    await navigator.clipboard.writeText(last.text);
    $('copy-state').textContent = 'Copied.';
    return;
  } catch (error) {
    // Served over plain HTTP from another computer, the page has no
    // clipboard API: the older way still copies a selection.
  }
  const area = document.createElement('textarea');
  area.value = last.text;
  area.setAttribute('readonly', '');
  area.className = 'offscreen';
  document.body.append(area);
  area.select();
  const copied = document.execCommand('copy');
  area.remove();
  $('copy').focus();
  $('copy-state').textContent = copied ? 'Copied.' : 'The browser did not allow copying.';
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

function downloadReport() {
  if (!last) return;
  download(last.json, 'application/json', `${last.name.replace(/\.[^.]*$/, '')}.ordalint.json`);
}

// Under the name of the file it came from, to be put in its place; pasted
// text has none.
function downloadFixed() {
  if (!last || last.fixes === 0) return;
  download(last.bytes, 'application/xml', last.name === 'pasted text' ? 'config.plist' : last.name);
}

function wire() {
  const drop = $('drop');
  $('choose').addEventListener('click', () => $('picker').click());
  drop.addEventListener('dragover', (event) => {
    event.preventDefault();
    drop.classList.add('over');
  });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', (event) => {
    event.preventDefault();
    drop.classList.remove('over');
    const file = event.dataTransfer.files[0];
    if (file) checkFile(file);
  });
  // A file dropped anywhere else must not make the browser leave the page.
  window.addEventListener('dragover', (event) => event.preventDefault());
  window.addEventListener('drop', (event) => event.preventDefault());
  $('picker').addEventListener('change', () => {
    const file = $('picker').files[0];
    if (file) checkFile(file);
    $('picker').value = '';
  });
  $('paste-check').addEventListener('click', () => {
    const bytes = new TextEncoder().encode($('paste').value);
    checkBytes(bytes.buffer, 'pasted text', ++generation);
  });
  $('cancel').addEventListener('click', cancel);
  $('copy').addEventListener('click', copyReport);
  $('download').addEventListener('click', downloadReport);
  $('download-fixed').addEventListener('click', downloadFixed);
  const filters = () => findingsList.setFilters($('show-errors').checked, $('show-warnings').checked);
  $('show-errors').addEventListener('change', filters);
  $('show-warnings').addEventListener('change', filters);
}

wire();
setEngineState('Loading the checker…');
engine.load().then(
  () => {
    const schema = engine.schema();
    if (schema) keyReference.show(schema);
    setEngineState('Ready.');
    document.body.dataset.engine = 'ready';
  },
  (error) => {
    document.body.dataset.engine = 'broken';
    setEngineState(location.protocol === 'file:'
      ? 'This browser does not run the checker from a file:// address. Serve the folder with any web server (for example: python3 -m http.server) and open it from there, or open ordalint.html, the page as one file, which runs from disk.'
      : `The checker could not be loaded: ${error && error.message || error}`);
  });
