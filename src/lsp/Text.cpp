/*
 * Converts between byte offsets in a text and line and character positions, counted in bytes or
 * UTF-16 units. reset records where each line starts; the other methods find the line there and,
 * for UTF-16, walk its UTF-8 sequences. The text is not kept, so each call must pass the one last
 * given to reset.
 */
#include "Text.h"

#include <string.h>

void LineIndex::reset(const std::string& text)
{
  // Matches no line, so positionOf cannot resume from a place in the former text.
  m_lastLine = SIZE_MAX;
  m_starts.clear();
  m_starts.push_back(0);
  // memchr finds line feeds many bytes at a time: a large document's lines
  // are indexed on each change.
  const char* s = text.data();
  const char* end = s + text.size();
  for (const char* p = s; (p = (const char*)memchr(p, '\n', (size_t)(end - p))) != NULL; ++p)
    m_starts.push_back((uint32_t)(p - s + 1));
}

uint32_t LineIndex::lineEnd(const std::string& text, size_t line) const
{
  uint32_t end = line + 1 < m_starts.size() ? m_starts[line + 1] - 1 : (uint32_t)text.size();
  if (end > m_starts[line] && text[end - 1] == '\r' && line + 1 < m_starts.size()) --end;
  return end;
}

size_t LineIndex::lineOf(uint32_t offset) const
{
  size_t low = 0, high = m_starts.size();
  while (high - low > 1) {
    size_t middle = low + (high - low) / 2;
    if (m_starts[middle] <= offset) low = middle;
    else high = middle;
  }
  return low;
}

// The length of the UTF-8 sequence at s (1 for a byte that starts none), and
// how many UTF-16 units it takes.
static size_t sequenceAt(const unsigned char* s, const unsigned char* end, uint32_t* units)
{
  unsigned char c = *s;
  size_t length = c < 0x80 ? 1 : c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 1;
  bool valid = (size_t)(end - s) >= length;
  for (size_t i = 1; valid && i < length; ++i) valid = (s[i] & 0xC0) == 0x80;
  // A malformed or cut-off sequence counts as single bytes of one unit each, so the walks always
  // advance.
  if (!valid) length = 1;
  *units = length == 4 ? 2 : 1;
  return length;
}

uint32_t LineIndex::offsetOf(const std::string& text, Position position, PositionEncoding encoding) const
{
  if (position.line >= m_starts.size()) return (uint32_t)text.size();
  uint32_t start = m_starts[position.line];
  uint32_t end = lineEnd(text, position.line);
  // Compared with the line's length before adding, so a huge character cannot overflow the sum.
  if (encoding == PositionEncoding::Utf8) return position.character >= end - start ? end : start + position.character;
  const unsigned char* base = (const unsigned char*)text.data();
  const unsigned char* s = base + start;
  const unsigned char* e = base + end;
  uint32_t counted = 0;
  while (s < e && counted < position.character) {
    uint32_t units;
    size_t length = sequenceAt(s, e, &units);
    // A position inside a surrogate pair means the character it splits.
    counted += units;
    s += length;
  }
  return (uint32_t)(s - base);
}

Position LineIndex::positionOf(const std::string& text, uint32_t offset, PositionEncoding encoding) const
{
  if (offset > text.size()) offset = (uint32_t)text.size();
  Position position;
  position.line = (uint32_t)lineOf(offset);
  uint32_t start = m_starts[position.line];
  if (encoding == PositionEncoding::Utf8) {
    position.character = offset - start;
    return position;
  }
  const unsigned char* base = (const unsigned char*)text.data();
  const unsigned char* s = base + start;
  const unsigned char* e = base + offset;
  uint32_t counted = 0;
  // Rising offsets on one line resume at the last one instead of walking the line from its start
  // again.
  if (m_lastLine == position.line && m_lastOffset <= offset) {
    s = base + m_lastOffset;
    counted = m_lastUnits;
  }
  while (s < e) {
    uint32_t units;
    s += sequenceAt(s, base + text.size(), &units);
    counted += units;
  }
  // An offset inside a sequence leaves s past e; it is not remembered, as a walk resumed there
  // would start mid-character.
  if (s == e) {
    m_lastLine = position.line;
    m_lastOffset = offset;
    m_lastUnits = counted;
  }
  position.character = counted;
  return position;
}

uint32_t LineIndex::offsetOfColumn(const std::string& text, int32_t line, int32_t column) const
{
  if (line <= 0) return 0;
  if ((size_t)line > m_starts.size()) return (uint32_t)text.size();
  uint32_t start = m_starts[line - 1];
  uint32_t end = lineEnd(text, line - 1);
  // Line and column are 1-based here, the column in bytes: column 3 of a line starting at 10 gives
  // 12, if the line is that long.
  uint32_t wanted = column > 1 ? start + (uint32_t)(column - 1) : start;
  return wanted > end ? end : wanted;
}
