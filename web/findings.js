// The findings list: one row per finding, in the order found, each with the
// line as ordalint prints it and the line of the file it names. Rows are
// options of a listbox: Tab reaches the list, the arrow keys, Home and End
// move through the rows that the filters show, Enter or a click selects one.
import { displayText } from './text.js';

export class FindingsList {
  constructor(list, onSelect) {
    this.list = list;
    this.onSelect = onSelect;
    this.rows = [];
    this.showErrors = true;
    this.showWarnings = true;
    list.addEventListener('keydown', (event) => this.onKey(event));
    list.addEventListener('click', (event) => {
      const row = event.target.closest('li');
      if (row && row.parentNode === list) this.select(row);
    });
  }

  show(findings) {
    this.list.replaceChildren();
    this.rows = [];
    const fragment = document.createDocumentFragment();
    findings.forEach((finding, index) => {
      const row = document.createElement('li');
      row.className = `finding ${finding.severity}`;
      row.setAttribute('role', 'option');
      row.setAttribute('aria-selected', 'false');
      row.tabIndex = -1;
      row.dataset.index = String(index);
      row.dataset.line = String(finding.line);
      const text = document.createElement('span');
      text.className = 'finding-text';
      text.textContent = `${finding.severity === 'error' ? 'Error' : 'Warning'}: ${displayText(finding.text)}`;
      const where = document.createElement('span');
      where.className = 'finding-line';
      where.textContent = finding.line > 0 ? `line ${finding.line}` : '';
      row.append(text, where);
      fragment.append(row);
      this.rows.push(row);
    });
    this.list.append(fragment);
    this.applyFilters();
  }

  setFilters(showErrors, showWarnings) {
    this.showErrors = showErrors;
    this.showWarnings = showWarnings;
    this.applyFilters();
  }

  applyFilters() {
    for (const row of this.rows) {
      row.hidden = row.classList.contains('error') ? !this.showErrors : !this.showWarnings;
    }
    // Tab lands on the selected row, or on the first one shown.
    const visible = this.visibleRows();
    const current = this.rows.find((row) => row.tabIndex === 0 && !row.hidden) || visible[0];
    for (const row of this.rows) row.tabIndex = row === current ? 0 : -1;
  }

  visibleRows() {
    return this.rows.filter((row) => !row.hidden);
  }

  select(row) {
    for (const other of this.rows) {
      const selected = other === row;
      other.setAttribute('aria-selected', selected ? 'true' : 'false');
      other.tabIndex = selected ? 0 : -1;
    }
    row.focus({ preventScroll: true });
    row.scrollIntoView({ block: 'nearest' });
    this.onSelect(Number(row.dataset.index), Number(row.dataset.line));
  }

  onKey(event) {
    const visible = this.visibleRows();
    if (visible.length === 0) return;
    const at = visible.indexOf(document.activeElement);
    let next = null;
    if (event.key === 'ArrowDown') next = visible[Math.min(at + 1, visible.length - 1)];
    else if (event.key === 'ArrowUp') next = visible[Math.max(at - 1, 0)];
    else if (event.key === 'Home') next = visible[0];
    else if (event.key === 'End') next = visible[visible.length - 1];
    else if (event.key === 'Enter' || event.key === ' ') next = at >= 0 ? visible[at] : null;
    if (next === null) return;
    event.preventDefault();
    this.select(next);
  }
}
