// Texts of a report: the JSON writer keeps each byte that is not UTF-8 as a
// lone surrogate \udcXX. Turned back into those bytes and decoded as a
// browser decodes the command line's output, every text reads on screen as
// it does in a terminal, with U+FFFD where the bytes are not UTF-8.

const decoder = new TextDecoder('utf-8');

export function bytesOfReportText(text) {
  const bytes = [];
  for (let i = 0; i < text.length; i++) {
    let c = text.charCodeAt(i);
    if (c >= 0xdc80 && c <= 0xdcff && !(i > 0 && isHigh(text.charCodeAt(i - 1)))) {
      bytes.push(c - 0xdc00);
      continue;
    }
    if (isHigh(c) && i + 1 < text.length && isLow(text.charCodeAt(i + 1))) {
      c = 0x10000 + ((c - 0xd800) << 10) + (text.charCodeAt(++i) - 0xdc00);
    }
    if (c < 0x80) bytes.push(c);
    else if (c < 0x800) bytes.push(0xc0 | (c >> 6), 0x80 | (c & 63));
    else if (c < 0x10000) bytes.push(0xe0 | (c >> 12), 0x80 | ((c >> 6) & 63), 0x80 | (c & 63));
    else bytes.push(0xf0 | (c >> 18), 0x80 | ((c >> 12) & 63), 0x80 | ((c >> 6) & 63), 0x80 | (c & 63));
  }
  return new Uint8Array(bytes);
}

export function displayText(text) {
  // Plain ASCII, the usual case, needs no round trip.
  // eslint-disable-next-line no-control-regex -- the range of ASCII, from NUL
  return /^[\x00-\x7f]*$/.test(text) ? text : decoder.decode(bytesOfReportText(text));
}

function isHigh(c) { return c >= 0xd800 && c <= 0xdbff; }
function isLow(c) { return c >= 0xdc00 && c <= 0xdfff; }

// A file's bytes as the editor shows them: UTF-8 when they are (a byte-order
// mark kept as the character it is, so that saving writes it back), UTF-16
// when a byte-order mark says so, else Latin-1 (as browsers read it, one
// character per byte). lineBreak is the file's first line break, the one
// Save writes; mixed is true when it has others too. The editor's text has
// line feeds.
export function decodeFile(bytes) {
  let encoding = 'utf-8';
  let text;
  if (bytes.length >= 2 && ((bytes[0] === 0xff && bytes[1] === 0xfe) || (bytes[0] === 0xfe && bytes[1] === 0xff))) {
    encoding = bytes[0] === 0xff ? 'utf-16le' : 'utf-16be';
    text = new TextDecoder(encoding).decode(bytes);
  } else {
    try {
      text = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(bytes);
    } catch (e) {
      encoding = 'latin1';
      text = new TextDecoder('latin1').decode(bytes);
    }
  }
  // Searched, not listed: a large file has a million line breaks.
  const first = /\r\n|\r|\n/.exec(text);
  const lineBreak = first ? first[0] : '\n';
  const returns = text.includes('\r');
  let mixed = false;
  if (lineBreak === '\n') mixed = returns;
  else if (lineBreak === '\r') mixed = text.includes('\n');
  else mixed = /(^|[^\r])\n|\r(?!\n)/.test(text);
  return { text: returns ? text.replace(/\r\n?/g, '\n') : text, decoded: text, encoding, lineBreak, mixed };
}

// The bytes Save writes: the editor's text (line feeds) with the file's
// line break, in UTF-8.
export function encodeText(text, lineBreak) {
  return new TextEncoder().encode(lineBreak === '\n' ? text : text.replace(/\n/g, lineBreak));
}

// Byte offsets of a file that is not UTF-8, as decodeFile read it, as
// offsets in the editor's text: the one conversion from the places of a
// report of the bytes as they are to the editor's positions (a report of
// the editor's own text comes from the server, in its positions).
export function offsetMapper(decoded) {
  // Each carriage return before a line feed that stands before a place is a
  // character less in the editor's text.
  const returns = [];
  for (let at = decoded.decoded.indexOf('\r\n'); at !== -1; at = decoded.decoded.indexOf('\r\n', at + 2)) returns.push(at);
  const normalised = (index) => {
    let low = 0;
    let high = returns.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (returns[middle] < index) low = middle + 1;
      else high = middle;
    }
    return index - low;
  };
  // Latin-1 is a character a byte; UTF-16 two bytes a unit after the
  // byte-order mark, which the text lacks.
  const units = decoded.encoding === 'latin1' ? (offset) => offset : (offset) => Math.max(0, (offset - 2) >> 1);
  return (offset) => Math.min(decoded.text.length, normalised(units(offset)));
}
