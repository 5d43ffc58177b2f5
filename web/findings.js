// The findings list: one row per finding, in the order found, each with the
// line as ordalint prints it and the line of the file it names. Rows are
// options of a listbox: Tab reaches the list, the arrow keys, Home and End
// move through the rows, Enter or a click selects one. The filters choose
// the rows; at most maxRows are in the document, so that a file with a
// hundred thousand findings does not hold the page for seconds. A finding's
// hint is shown under its text; its path is a link to the key reference.
import { displayText } from './text.js';

const maxRows = 5000;

export class FindingsList {
  constructor(list, onSelect, onPath) {
    this.list = list;
    this.onSelect = onSelect;
    this.onPath = onPath;
    this.findings = [];
    this.rows = [];
    this.selected = -1;
    this.showErrors = true;
    this.showWarnings = true;
    list.addEventListener('keydown', (event) => this.onKey(event));
    list.addEventListener('click', (event) => {
      const link = event.target.closest('button.finding-path');
      if (link && this.onPath) this.onPath(link.dataset.path);
      const row = event.target.closest('li.finding');
      if (row && row.parentNode === list) this.select(row);
    });
  }

  show(findings) {
    this.findings = findings;
    this.selected = -1;
    this.render();
  }

  setFilters(showErrors, showWarnings) {
    if (showErrors === this.showErrors && showWarnings === this.showWarnings) return;
    this.showErrors = showErrors;
    this.showWarnings = showWarnings;
    this.render();
  }

  render() {
    this.rows = [];
    const fragment = document.createDocumentFragment();
    let left = 0;
    this.findings.forEach((finding, index) => {
      if (!(finding.severity === 'error' ? this.showErrors : this.showWarnings)) return;
      if (this.rows.length === maxRows) {
        left++;
        return;
      }
      const row = document.createElement('li');
      row.className = `finding ${finding.severity}`;
      row.setAttribute('role', 'option');
      row.setAttribute('aria-selected', index === this.selected ? 'true' : 'false');
      row.tabIndex = -1;
      row.dataset.index = String(index);
      row.dataset.line = String(finding.line);
      const text = document.createElement('span');
      text.className = 'finding-text';
      text.textContent = `${finding.severity === 'error' ? 'Error' : 'Warning'}: ${displayText(finding.text)}`;
      const main = document.createElement('div');
      main.className = 'finding-main';
      main.append(text);
      if (finding.hint) {
        const hint = document.createElement('span');
        hint.className = 'finding-hint';
        hint.textContent = `hint: ${displayText(finding.hint)}`;
        main.append(hint);
      }
      if (finding.path) {
        const link = document.createElement('button');
        link.type = 'button';
        link.className = 'finding-path';
        link.tabIndex = -1;
        link.dataset.path = finding.path;
        link.textContent = displayText(finding.path);
        link.title = 'Show this key in the key reference';
        main.append(link);
      }
      const where = document.createElement('span');
      where.className = 'finding-line';
      where.textContent = finding.line > 0 ? `line ${finding.line}` : '';
      row.append(main, where);
      fragment.append(row);
      this.rows.push(row);
    });
    if (left > 0) {
      const more = document.createElement('li');
      more.className = 'more';
      more.textContent = `${left} more findings are not listed here: "Copy report" and the JSON report hold them all.`;
      fragment.append(more);
    }
    this.list.replaceChildren(fragment);
    // Tab lands on the selected row, or on the first one.
    const current = this.rows.find((row) => Number(row.dataset.index) === this.selected) || this.rows[0];
    if (current) current.tabIndex = 0;
  }

  select(row) {
    this.selected = Number(row.dataset.index);
    for (const other of this.rows) {
      const selected = other === row;
      other.setAttribute('aria-selected', selected ? 'true' : 'false');
      other.tabIndex = selected ? 0 : -1;
    }
    row.focus({ preventScroll: true });
    row.scrollIntoView({ block: 'nearest' });
    this.onSelect(this.selected, Number(row.dataset.line));
  }

  onKey(event) {
    const rows = this.rows;
    if (rows.length === 0) return;
    const at = rows.indexOf(document.activeElement);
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
