// What the editor's language client asks of a Markdown library, for the
// little Markdown the server writes in a hover: paragraphs, line breaks,
// code spans (names from the file are quoted in them), strong emphasis (a
// rule's name) and the break between a finding's explanation and its key. The whole library
// would be an eighth of the page's weight. Everything is escaped first, so
// that nothing of the text becomes markup.
function escaped(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// A code span: a run of backticks, the text, the same run; one space at
// each end is dropped, as Markdown does. Outside code spans, text between
// two pairs of asterisks (not space just inside them) is strong.
function inline(text) {
  return text.replace(/(`+)([\s\S]*?[^`])\1(?!`)|\*\*(?=\S)([\s\S]*?\S)\*\*/g, (span, ticks, code, strong) => {
    if (ticks === undefined) return `<strong>${strong}</strong>`;
    const inner = /^ [\s\S]* $/.test(code) && code.trim() !== '' ? code.slice(1, -1) : code;
    return `<code>${inner}</code>`;
  });
}

// A paragraph of three or more of one of - * _ (spaces between) is a break.
const thematicBreak = /^ {0,3}([-*_])(?: *\1){2,} *$/;

export function renderMarkdown(text) {
  return escaped(text).split(/\n{2,}/).filter((p) => p.trim() !== '')
    .map((paragraph) => (thematicBreak.test(paragraph) ? '<hr>' : `<p>${inline(paragraph).replace(/\n/g, '<br>')}</p>`)).join('');
}

export class Marked {
  parse(text) {
    return renderMarkdown(text);
  }
}
