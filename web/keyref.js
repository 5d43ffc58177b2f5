// The key reference: every key the checker knows, with its path and what it
// accepts, from the schema's description (the engine's, the same document as
// ordalint-each --schema). A search box filters the entries; reveal(path)
// shows the entry a finding's path names, or its nearest known ancestor.

// What a value accepts, in a few words.
function summary(node) {
  switch (node.kind) {
    case 'integer': return `${node.type}, ${node.minimumText} to ${node.maximumText}`;
    case 'string': return node.canBeEmpty ? 'string, may be empty' : 'string';
    case 'dict': return 'dictionary';
    case 'freeKeyDict': return 'dictionary of free keys';
    case 'array': return node.element.kind === 'enclosing' ? 'array of entries like this one' : `array of ${summary(node.element)}`;
    case 'union': return node.alternatives.map(summary).join(' or ');
    case 'composite': return node.members.map(summary).join(', then ');
    default: return node.type || node.kind;
  }
}

function words(node) {
  if (!node.words) return '';
  const list = node.words.join(', ');
  return node.match === 'anywhere' ? `codes (anywhere in the value): ${list}` : `words: ${list}`;
}

// Every key below node, in table order: { path, name, oldName, node }.
function entries(node, path, out) {
  const kinds = node.kind === 'union' ? node.alternatives : [node];
  for (const kind of kinds) {
    if (kind.kind === 'dict') {
      for (const key of kind.keys) {
        const keyPath = `${path}/${key.name}`;
        out.push({ path: keyPath, name: key.name, oldName: key.oldName, node: key.value });
        entries(key.value, keyPath, out);
      }
    } else if (kind.kind === 'array' && kind.element.kind !== 'enclosing') {
      entries(kind.element, `${path}[]`, out);
    }
  }
  return out;
}

// Array indices as the reference writes them, letters folded for matching.
function normalise(path) {
  return path.replace(/\[\d+\]/g, '[]').toLowerCase();
}

export class KeyReference {
  constructor(box, search, count, list) {
    this.box = box;
    this.search = search;
    this.count = count;
    this.list = list;
    this.rows = [];
    this.byPath = new Map();
    this.current = null;
    search.addEventListener('input', () => this.filter(search.value));
  }

  show(schema) {
    const fragment = document.createDocumentFragment();
    for (const entry of entries(schema.root, '', [])) {
      const row = document.createElement('li');
      row.className = 'key';
      row.tabIndex = -1;
      row.dataset.path = entry.path;
      const path = document.createElement('code');
      path.className = 'key-path';
      path.textContent = entry.path;
      const type = document.createElement('span');
      type.className = 'key-type';
      type.textContent = summary(entry.node);
      row.append(path, type);
      const details = [words(entry.node), entry.oldName ? `also read as ${entry.oldName}` : ''].filter((t) => t);
      for (const text of details) {
        const detail = document.createElement('span');
        detail.className = 'key-detail';
        detail.textContent = text;
        row.append(detail);
      }
      row.dataset.search = `${entry.path} ${type.textContent} ${details.join(' ')}`.toLowerCase();
      fragment.append(row);
      this.rows.push(row);
      this.byPath.set(normalise(entry.path), row);
    }
    this.list.replaceChildren(fragment);
    this.filter(this.search.value);
  }

  filter(text) {
    const wanted = text.trim().toLowerCase();
    let shown = 0;
    for (const row of this.rows) {
      row.hidden = wanted !== '' && !row.dataset.search.includes(wanted);
      if (!row.hidden) shown++;
    }
    this.count.textContent = wanted === '' ? `${this.rows.length} keys` : `${shown} of ${this.rows.length} keys`;
  }

  // The entry of a finding's path, or of the nearest ancestor that is a key;
  // null when none is.
  entryOf(path) {
    let at = normalise(path);
    while (at !== '') {
      const row = this.byPath.get(at);
      if (row) return row;
      // An element's index first ('/a/b[]' to '/a/b'), else the last key.
      at = at.endsWith('[]') ? at.slice(0, -2) : at.replace(/\/[^/]*$/, '');
    }
    return null;
  }

  // Shows the entry of a finding's path in the list; with intoView, the
  // page also scrolls to it (a path clicked, not a finding browsed).
  reveal(path, { intoView = false } = {}) {
    const row = this.entryOf(path);
    if (!row) return null;
    if (row.hidden) {
      this.search.value = '';
      this.filter('');
    }
    if (this.current) this.current.classList.remove('current');
    this.current = row;
    row.classList.add('current');
    // Scrolls the list only, not the page.
    this.list.scrollTop = row.offsetTop - this.list.clientHeight / 3;
    if (intoView) row.scrollIntoView({ block: 'nearest' });
    return row;
  }
}
