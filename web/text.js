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
