// What the editor's language client asks of a Markdown library, for the
// little Markdown the server writes in a hover: paragraphs, line breaks and
// code spans (names from the file are quoted in them). The whole library
// would be an eighth of the page's weight. Everything is escaped first, so
// that nothing of the text becomes markup.
function escaped(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// A code span: a run of backticks, the text, the same run; one space at
// each end is dropped, as Markdown does.
function inline(text) {
  return text.replace(/(`+)([\s\S]*?[^`])\1(?!`)/g, (span, ticks, code) => {
    const inner = /^ [\s\S]* $/.test(code) && code.trim() !== '' ? code.slice(1, -1) : code;
    return `<code>${inner}</code>`;
  });
}

export function renderMarkdown(text) {
  return escaped(text).split(/\n{2,}/).filter((p) => p.trim() !== '')
    .map((paragraph) => `<p>${inline(paragraph).replace(/\n/g, '<br>')}</p>`).join('');
}

export class Marked {
  parse(text) {
    return renderMarkdown(text);
  }
}
