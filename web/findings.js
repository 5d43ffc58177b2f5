// The findings list beside the editor: one row per error or warning (or, in
// the notes' list, per value the loader drops), in the order found, each
// with its line as ordalint prints it, its hint, and the line of the text it
// stands on. Each row is a button that moves the editor's
// cursor to the finding; a finding with a quick fix has a second one beside
// it, "Apply fix" (controls side by side, never one inside the other). One
// row at a time is in the Tab order: the arrow keys, Home and End move
// through the rows, Enter or a click selects one. The filters choose the
// rows; at most maxRows are in the document, so that a file with a hundred
// thousand findings does not hold the page for seconds.
import { displayText } from './text.js';

const maxRows = 5000;
// The rows made in one task: a long list is made over several, so that the
// page's thread is never held for long (the first ones come at once).
const rowsPerTask = 300;

// A finding's line as ordalint prints it.
export function findingText(finding) {
  const kind = finding.note ? 'Note' : finding.severity === 'error' ? 'Error' : 'Warning';
  return `${kind}: ${displayText(finding.message)}`;
}

export class FindingsList {
  // onSelect(index), onFix(index): the index in the findings shown.
  constructor(list, onSelect, onFix) {
    this.list = list;
    this.onSelect = onSelect;
    this.onFix = onFix;
    this.findings = [];
    this.lines = [];
    this.fixable = () => false;
    this.rows = []; // the select buttons, in order
    this.selected = -1;
    this.showErrors = true;
    this.showWarnings = true;
    this.rendering = 0; // the task making the rest of the rows
    this.onRendered = () => {};
    list.addEventListener('keydown', (event) => this.onKey(event));
    list.addEventListener('click', (event) => {
      const fix = event.target.closest('button.finding-fix');
      if (fix) {
        this.onFix(Number(fix.dataset.index));
        return;
      }
      const row = event.target.closest('li.finding');
      if (row && row.parentNode === list) this.select(row.querySelector('.finding-select'));
    });
  }

  // findings: errors and warnings, each { severity, message, hint };
  // lines: the line of each; fixable(index): whether it has a quick fix.
  show(findings, lines, fixable) {
    const focused = this.list.contains(document.activeElement) ? this.rows.indexOf(document.activeElement) : -1;
    this.findings = findings;
    this.lines = lines;
    this.fixable = fixable;
    if (this.selected >= findings.length) this.selected = -1;
    // The keyboard stays where it was as the list changes under it.
    this.afterRender = focused >= 0 ? () => this.focusPosition(focused) : null;
    this.render();
  }

  setFilters(showErrors, showWarnings) {
    if (showErrors === this.showErrors && showWarnings === this.showWarnings) return;
    this.showErrors = showErrors;
    this.showWarnings = showWarnings;
    this.render();
  }

  row(finding, index) {
    const row = document.createElement('li');
    row.className = `finding ${finding.note ? 'note' : finding.severity}`;
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'finding-select';
    button.tabIndex = -1;
    button.dataset.index = String(index);
    if (index === this.selected) {
      button.setAttribute('aria-current', 'true');
      row.classList.add('selected');
    }
    const text = document.createElement('span');
    text.className = 'finding-text';
    text.textContent = findingText(finding);
    button.append(text);
    if (finding.hint) {
      const hint = document.createElement('span');
      hint.className = 'finding-hint';
      hint.textContent = `hint: ${displayText(finding.hint)}`;
      button.append(hint);
    }
    const where = document.createElement('span');
    where.className = 'finding-line';
    where.textContent = `line ${this.lines[index]}`;
    button.append(where);
    row.append(button);
    if (this.fixable(index)) {
      const fix = document.createElement('button');
      fix.type = 'button';
      fix.className = 'finding-fix';
      fix.tabIndex = -1;
      fix.dataset.index = String(index);
      fix.textContent = 'Apply fix';
      // The name says which fix: the visible words first, then the hint.
      if (finding.hint) fix.setAttribute('aria-label', `Apply fix: ${displayText(finding.hint)}`);
      row.append(fix);
    }
    return row;
  }

  // Makes the rows in tasks of rowsPerTask, then calls onRendered().
  render() {
    clearTimeout(this.rendering);
    this.rows = [];
    const shown = [];
    let left = 0;
    this.findings.forEach((finding, index) => {
      if (!finding.note && !(finding.severity === 'error' ? this.showErrors : this.showWarnings)) return;
      if (shown.length === maxRows) left++;
      else shown.push(index);
    });
    this.list.replaceChildren();
    const step = (from) => {
      const fragment = document.createDocumentFragment();
      const to = Math.min(shown.length, from + rowsPerTask);
      for (let i = from; i < to; i++) {
        const row = this.row(this.findings[shown[i]], shown[i]);
        fragment.append(row);
        this.rows.push(row.firstChild);
      }
      this.list.append(fragment);
      if (from === 0 && this.rows.length > 0) this.makeCurrent(this.rows[0]);
      if (to < shown.length) {
        this.rendering = setTimeout(() => step(to), 0);
        return;
      }
      this.finish(left);
    };
    step(0);
  }

  finish(left) {
    if (left > 0) {
      const more = document.createElement('li');
      more.className = 'more';
      more.textContent = `${left} more findings are not listed here: the lint panel (Ctrl-Shift-M), "Copy report" and the JSON report hold them all.`;
      this.list.append(more);
    } else if (this.rows.length === 0 && this.findings.length > 0) {
      // The filters hide every finding: say so rather than show an empty list.
      const none = document.createElement('li');
      none.className = 'more';
      if (!this.showErrors && !this.showWarnings) none.textContent = 'Both filters are off: nothing is shown. Tick Errors or Warnings.';
      else none.textContent = `No ${this.showErrors ? 'errors' : 'warnings'} here: tick ${this.showErrors ? 'Warnings' : 'Errors'} to see the other findings.`;
      this.list.append(none);
    }
    // Tab lands on the selected row, or on the first one.
    const current = this.rows.find((row) => Number(row.dataset.index) === this.selected) || this.rows[0];
    if (current) this.makeCurrent(current);
    if (this.afterRender) this.afterRender();
    this.afterRender = null;
    this.onRendered();
  }

  // The row Tab reaches: its select button, and its fix after it.
  makeCurrent(button) {
    for (const other of this.list.querySelectorAll('button[tabindex="0"]')) other.tabIndex = -1;
    for (const control of button.parentNode.querySelectorAll('button')) control.tabIndex = 0;
  }

  // Gives the focus to the row at position, or to the last one when the
  // list has become shorter; false when it has no row.
  focusPosition(position) {
    if (this.rows.length === 0) return false;
    const button = this.rows[Math.min(Math.max(position, 0), this.rows.length - 1)];
    this.makeCurrent(button);
    button.focus({ preventScroll: true });
    button.parentNode.scrollIntoView({ block: 'nearest' });
    return true;
  }

  select(button) {
    this.selected = Number(button.dataset.index);
    const before = this.list.querySelector('.finding-select[aria-current]');
    if (before) {
      before.removeAttribute('aria-current');
      before.parentNode.classList.remove('selected');
    }
    button.setAttribute('aria-current', 'true');
    button.parentNode.classList.add('selected');
    this.makeCurrent(button);
    button.focus({ preventScroll: true });
    button.parentNode.scrollIntoView({ block: 'nearest' });
    this.onSelect(this.selected);
  }

  onKey(event) {
    const rows = this.rows;
    if (rows.length === 0 || !event.target.classList.contains('finding-select')) return;
    const at = rows.indexOf(event.target);
    let next = null;
    if (event.key === 'ArrowDown') next = rows[Math.min(at + 1, rows.length - 1)];
    else if (event.key === 'ArrowUp') next = rows[Math.max(at - 1, 0)];
    else if (event.key === 'Home') next = rows[0];
    else if (event.key === 'End') next = rows[rows.length - 1];
    else if (event.key === 'Enter' || event.key === ' ') next = at >= 0 ? rows[at] : null;
    if (next === null) return;
    event.preventDefault();
    this.select(next);
  }
}
