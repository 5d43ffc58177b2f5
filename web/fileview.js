// The file as an editor shows it: line numbers, the XML highlighted (tags,
// keys, values, comments), each finding's range underlined in its severity's
// colour and a marker in the margin of each line that holds a finding (its
// findings show when the pointer rests on the line). One line can be
// highlighted, the one of the selected finding. Only the rows in sight are
// in the document, so a file of any size scrolls as smoothly as a short one.
// The view works on the file's bytes, as the findings' ranges do: each row
// is decoded when it is drawn.

const lineHeight = 18; // px, as in style.css
// Browsers cap an element's height (Chromium near 33 million pixels): past
// this, the scroll range is scaled.
const maxHeight = 8000000;
// A line longer than this (in bytes) shows its start only; its findings
// still name it.
const maxShownBytes = 4000;
// A phone shows the panes one above the other: the selected line is then
// brought into the window too.
const stacked = typeof matchMedia === 'function' ? matchMedia('(max-width: 800px)') : { matches: false };

const decoder = new TextDecoder('utf-8', { ignoreBOM: true });
// Ranges over several lines are filed by blocks of this many lines, so that
// a row looks only at those of its block.
const block = 64;

// The highlighting of bytes[from, to), one line: [start, end, class] pieces.
// Each line is read alone (a comment or tag that goes on past its line ends
// there), which is right for the one-element-a-line shape of these files.
export function highlightLine(bytes, from, to) {
  const pieces = [];
  let tag = ''; // the element whose text follows
  let at = from;
  const find = (text, start) => {
    outer: for (let i = start; i + text.length <= to; i++) {
      for (let k = 0; k < text.length; k++) if (bytes[i + k] !== text.charCodeAt(k)) continue outer;
      return i + text.length;
    }
    return to;
  };
  while (at < to) {
    if (bytes[at] === 0x3c) { // <
      if (bytes[at + 1] === 0x21 && bytes[at + 2] === 0x2d && bytes[at + 3] === 0x2d) { // <!--
        const end = find('-->', at + 4);
        pieces.push([at, end, 'hl-comment']);
        at = end;
        continue;
      }
      const end = find('>', at + 1);
      const meta = bytes[at + 1] === 0x3f || bytes[at + 1] === 0x21; // <? <!
      pieces.push([at, end, meta ? 'hl-meta' : 'hl-tag']);
      if (!meta) {
        const closing = bytes[at + 1] === 0x2f;
        const selfClosing = bytes[end - 2] === 0x2f && bytes[end - 1] === 0x3e;
        let nameEnd = at + (closing ? 2 : 1);
        while (nameEnd < end && !' \t\r/>'.includes(String.fromCharCode(bytes[nameEnd]))) nameEnd++;
        const name = String.fromCharCode(...bytes.subarray(at + (closing ? 2 : 1), nameEnd));
        tag = closing || selfClosing ? '' : name;
      }
      at = end;
      continue;
    }
    let end = at;
    while (end < to && bytes[end] !== 0x3c) end++;
    pieces.push([at, end, tag === 'key' ? 'hl-key' : 'hl-value']);
    at = end;
  }
  return pieces;
}

// Where each line starts (byte offsets) and how many there are. Only a line
// feed starts a line, as in ordalint's own counting.
export function lineStarts(bytes) {
  let starts = new Uint32Array(1024);
  let count = 1;
  for (let at = bytes.indexOf(0x0a); at !== -1; at = bytes.indexOf(0x0a, at + 1)) {
    if (count === starts.length) {
      const grown = new Uint32Array(starts.length * 2);
      grown.set(starts);
      starts = grown;
    }
    starts[count++] = at + 1;
  }
  return { starts, count };
}

// A line's pieces as drawn: [start, end, highlighting class, severity of the
// underline or ''], the highlighting's pieces cut where an underline begins
// or ends. underlines: [from, to, severity], bytes of the file.
export function rowPieces(bytes, from, to, underlines) {
  const cuts = new Set();
  for (const [start, end] of underlines) cuts.add(start).add(end);
  const pieces = [];
  for (const [start, end, kind] of highlightLine(bytes, from, to)) {
    const points = [start, ...[...cuts].filter((c) => c > start && c < end).sort((a, b) => a - b), end];
    for (let i = 0; i + 1 < points.length; i++) pieces.push([points[i], points[i + 1], kind, severityAt(underlines, points[i], points[i + 1])]);
  }
  return pieces;
}

// An error's underline wins over a warning's.
function severityAt(underlines, start, end) {
  let severity = '';
  for (const [from, to, kind] of underlines) {
    if (from < end && start < to) {
      if (kind === 'error') return 'error';
      severity = kind;
    }
  }
  return severity;
}

export class FileView {
  constructor(container) {
    this.container = container;
    this.spacer = document.createElement('div');
    this.spacer.className = 'spacer';
    this.rows = document.createElement('div');
    this.rows.className = 'rows';
    this.spacer.append(this.rows);
    container.append(this.spacer);
    this.bytes = new Uint8Array(0);
    this.starts = new Uint32Array(1);
    this.lineCount = 0;
    this.marks = new Map();
    this.underlines = new Map();
    this.longUnderlines = new Map();
    this.highlighted = 0;
    this.frame = 0;
    container.addEventListener('scroll', () => this.schedule());
    new ResizeObserver(() => this.schedule()).observe(container);
  }

  // bytes: the file (a Uint8Array). findings: the report's, each with its
  // severity, its text as the list shows it, its line, and its ranges and
  // place as the report gives them.
  show(bytes, findings) {
    this.bytes = bytes;
    this.highlighted = 0;
    const { starts, count } = lineStarts(bytes);
    this.starts = starts;
    this.lineCount = count;
    this.index(findings);
    const height = count * lineHeight;
    this.spacer.style.height = `${Math.min(height, maxHeight)}px`;
    // A short file gets a short view (a line more for a scroll bar).
    this.container.style.maxHeight = `${height + lineHeight}px`;
    this.container.scrollTop = 0;
    this.render();
  }

  lineEnd(line) {
    return line < this.lineCount ? this.starts[line] - 1 : this.bytes.length;
  }

  // The marks of each line (for its margin and title) and what to underline:
  // ranges within one line by line, longer ones by block.
  index(findings) {
    this.marks = new Map();
    this.underlines = new Map();
    this.longUnderlines = new Map();
    for (const finding of findings) {
      if (!(finding.line > 0)) continue;
      const mark = { severity: finding.severity, text: finding.shown };
      if (this.marks.has(finding.line)) this.marks.get(finding.line).push(mark);
      else this.marks.set(finding.line, [mark]);
      const underlines = [];
      // A finding about a key underlines the key's text and its value's;
      // one with neither, the place the report gives it (its line).
      const ranges = [finding.keyRange, finding.range].filter((range) => range);
      if (ranges.length === 0 && finding.place) ranges.push(finding.place);
      for (const range of ranges) {
        underlines.push({ severity: finding.severity, first: range.start.line, last: range.end.line, from: range.start.offset, to: range.end.offset });
      }
      for (const underline of underlines) {
        if (underline.first === underline.last) {
          if (this.underlines.has(underline.first)) this.underlines.get(underline.first).push(underline);
          else this.underlines.set(underline.first, [underline]);
        } else {
          for (let at = Math.floor(underline.first / block); at <= Math.floor(underline.last / block); at++) {
            if (this.longUnderlines.has(at)) this.longUnderlines.get(at).push(underline);
            else this.longUnderlines.set(at, [underline]);
          }
        }
      }
    }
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
    if (stacked.matches) {
      const row = this.rows.querySelector('.row.current');
      if (row) row.scrollIntoView({ block: 'nearest' });
    }
  }

  schedule() {
    if (this.frame) return;
    this.frame = requestAnimationFrame(() => {
      this.frame = 0;
      this.render();
    });
  }

  // The underlined parts of a line: [from, to, severity] in bytes, a point
  // (a stop of the read) covering the character it stands before.
  underlinesOf(line, from, to) {
    const parts = [];
    const add = (u) => {
      let start = Math.max(u.from, from);
      let end = Math.min(u.to, to);
      if (u.from === u.to) {
        if (u.from < from || u.from > to) return;
        start = u.from;
        end = start + 1;
        while (end < to && (this.bytes[end] & 0xc0) === 0x80) end++;
      }
      if (start <= end) parts.push([start, end, u.severity]);
    };
    for (const u of this.underlines.get(line) || []) add(u);
    for (const u of this.longUnderlines.get(Math.floor(line / block)) || []) if (u.first <= line && line <= u.last) add(u);
    return parts;
  }

  // The row's text as spans: the highlighting's pieces cut where an
  // underline begins or ends.
  code(line) {
    const from = this.starts[line - 1];
    let to = this.lineEnd(line);
    let cut = false;
    if (to - from > maxShownBytes) {
      to = from + maxShownBytes;
      while (to > from && (this.bytes[to] & 0xc0) === 0x80) to--;
      cut = true;
    }
    const code = document.createElement('span');
    code.className = 'code';
    const underlines = this.underlinesOf(line, from, to);
    for (const [start, end, kind, severity] of rowPieces(this.bytes, from, to, underlines)) {
      const span = document.createElement('span');
      span.className = severity ? `${kind} u-${severity}` : kind;
      // A NUL would show as nothing at all.
      span.textContent = decoder.decode(this.bytes.subarray(start, end)).replace(/\0/g, '\u2400');
      code.append(span);
    }
    // A point at the end of the line: a space's width, underlined.
    const atEnd = underlines.find(([start, end]) => start === to && end > to);
    if (atEnd && !cut) {
      const span = document.createElement('span');
      span.className = `at-end u-${atEnd[2]}`;
      code.append(span);
    }
    if (cut) code.append('…');
    return code;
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
      const number = document.createElement('span');
      number.className = 'num';
      number.textContent = String(line);
      const mark = document.createElement('span');
      mark.className = 'mark';
      const findings = this.marks.get(line);
      if (findings) {
        const severity = findings.some((f) => f.severity === 'error') ? 'error' : 'warning';
        row.classList.add('marked', severity);
        row.title = findings.map((f) => f.text).join('\n');
        // A shape as well as a colour: a circle for an error, a triangle
        // for warnings only.
        mark.textContent = severity === 'error' ? '●' : '▲';
      }
      if (line === this.highlighted) row.classList.add('current');
      row.append(number, mark, this.code(line));
      fragment.append(row);
    }
    this.rows.replaceChildren(fragment);
  }
}
