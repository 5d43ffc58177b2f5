// The outline: the sections and their keys with their lines, from the
// server's document symbols. A click (or Enter) on one moves the editor's
// cursor to it. Entries deeper than maxDepth are left out: the outline is
// for finding one's way, the editor shows the rest.
const maxDepth = 3;

export class OutlineView {
  // onSelect(position): the LSP position of the entry's name.
  constructor(list, onSelect) {
    this.list = list;
    list.addEventListener('click', (event) => {
      const button = event.target.closest('button.symbol');
      if (button) onSelect({ line: Number(button.dataset.line), character: Number(button.dataset.character) });
    });
  }

  show(symbols) {
    const fragment = document.createDocumentFragment();
    const add = (parent, list, depth) => {
      for (const symbol of list) {
        const item = document.createElement('li');
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'symbol';
        const start = symbol.selectionRange.start;
        button.dataset.line = String(start.line);
        button.dataset.character = String(start.character);
        const name = document.createElement('span');
        name.className = 'symbol-name';
        name.textContent = symbol.name;
        const line = document.createElement('span');
        line.className = 'symbol-line';
        line.textContent = `line ${symbol.range.start.line + 1}`;
        button.append(name, line);
        item.append(button);
        if (symbol.children && depth < maxDepth) {
          const nested = document.createElement('ul');
          add(nested, symbol.children, depth + 1);
          if (nested.childNodes.length > 0) item.append(nested);
        }
        parent.append(item);
      }
    };
    add(fragment, symbols, 1);
    if (symbols.length === 0) {
      const none = document.createElement('li');
      none.className = 'more';
      none.textContent = 'No sections yet.';
      fragment.append(none);
    }
    this.list.replaceChildren(fragment);
  }
}
