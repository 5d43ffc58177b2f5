// The file with line numbers. Only the rows in sight are in the document, so
// a file of any size scrolls as smoothly as a short one. A line that a
// finding names is marked (its findings show when the pointer rests on it),
// and one line can be highlighted, the one of the selected finding.

const lineHeight = 18; // px, as in style.css
// Browsers cap an element's height (Chromium near 33 million pixels): past
// this, the scroll range is scaled.
const maxHeight = 8000000;
// A line longer than this shows its start only; its findings still name it.
const maxShownChars = 4000;

export class FileView {
  constructor(container) {
    this.container = container;
    this.spacer = document.createElement('div');
    this.spacer.className = 'spacer';
    this.rows = document.createElement('div');
    this.rows.className = 'rows';
    this.spacer.append(this.rows);
    container.append(this.spacer);
    this.text = '';
    this.starts = new Uint32Array(1);
    this.lineCount = 0;
    this.marks = new Map();
    this.highlighted = 0;
    this.frame = 0;
    container.addEventListener('scroll', () => this.schedule());
    new ResizeObserver(() => this.schedule()).observe(container);
  }

  // marks: line number -> [{ severity, text }] as shown in the findings list.
  show(text, marks) {
    this.text = text;
    this.marks = marks;
    this.highlighted = 0;
    // Only a line feed starts a line, as in ordalint's own counting.
    let starts = new Uint32Array(1024);
    let count = 1;
    for (let at = text.indexOf('\n'); at !== -1; at = text.indexOf('\n', at + 1)) {
      if (count === starts.length) {
        const grown = new Uint32Array(starts.length * 2);
        grown.set(starts);
        starts = grown;
      }
      starts[count++] = at + 1;
    }
    this.starts = starts;
    this.lineCount = count;
    const height = count * lineHeight;
    this.spacer.style.height = `${Math.min(height, maxHeight)}px`;
    this.container.scrollTop = 0;
    this.render();
  }

  // How many pixels of the file one pixel of the scroll range stands for.
  ratio() {
    const view = this.container.clientHeight;
    const full = this.lineCount * lineHeight;
    if (full <= maxHeight) return 1;
    return (full - view) / Math.max(1, maxHeight - view);
  }

  scrollToLine(line) {
    const view = this.container.clientHeight;
    const y = Math.max(0, (line - 1) * lineHeight - view / 2 + lineHeight / 2);
    this.container.scrollTop = y / this.ratio();
    this.render();
  }

  highlight(line) {
    this.highlighted = line;
    this.scrollToLine(line);
  }

  schedule() {
    if (this.frame) return;
    this.frame = requestAnimationFrame(() => {
      this.frame = 0;
      this.render();
    });
  }

  lineText(line) {
    const from = this.starts[line - 1];
    let to = line < this.lineCount ? this.starts[line] - 1 : this.text.length;
    let cut = false;
    if (to - from > maxShownChars) {
      to = from + maxShownChars;
      cut = true;
    }
    // A NUL would show as nothing at all.
    const shown = this.text.slice(from, to).replace(/\0/g, '\u2400');
    return cut ? `${shown}…` : shown;
  }

  render() {
    const top = this.container.scrollTop;
    const virtualTop = top * this.ratio();
    const first = Math.floor(virtualTop / lineHeight) + 1;
    const shown = Math.ceil(this.container.clientHeight / lineHeight) + 1;
    const last = Math.min(this.lineCount, first + shown);
    this.rows.style.top = `${top - (virtualTop % lineHeight)}px`;
    const fragment = document.createDocumentFragment();
    for (let line = first; line <= last; line++) {
      const row = document.createElement('div');
      row.className = 'row';
      row.dataset.line = String(line);
      const findings = this.marks.get(line);
      if (findings) {
        row.classList.add('marked', findings.some((f) => f.severity === 'error') ? 'error' : 'warning');
        row.title = findings.map((f) => f.text).join('\n');
      }
      if (line === this.highlighted) row.classList.add('current');
      const number = document.createElement('span');
      number.className = 'num';
      number.textContent = String(line);
      const code = document.createElement('span');
      code.className = 'code';
      code.textContent = this.lineText(line);
      row.append(number, code);
      fragment.append(row);
    }
    this.rows.replaceChildren(fragment);
  }
}
