#include "TextLines.h"

#include <string.h>

#include <algorithm>

#include "Utf8Sequence.h"

void TextLines::reset(std::string_view text, LineBreaks breaks)
{
  m_text = text;
  // Texts are refused from 2 GiB on: offsets fit 32 bits.
  m_size = (uint32_t)text.size();
  m_breaks = breaks;
  m_indexed = false;
  m_starts.clear();
  m_walkLine = SIZE_MAX;
}

void TextLines::forgetText()
{
  index();
  m_text = std::string_view();
  m_walkLine = SIZE_MAX;
}

// The next byte c from p on, or end.
static const char* next(const char* p, const char* end, char c)
{
  const char* found = (const char*)memchr(p, c, (size_t)(end - p));
  return found != NULL ? found : end;
}

// memchr finds line feeds many bytes at a time; under the protocol's rule,
// carriage returns too, in a walk of their own (a text without any looks
// for one once), so that a large document is indexed at a few instructions
// a line rather than several a byte.
void TextLines::index() const
{
  if (m_indexed) return;
  m_indexed = true;
  m_starts.assign(1, 0);
  const char* s = m_text.data();
  if (s == NULL) return;
  const char* end = s + m_size;
  if (m_breaks == LineBreaks::LineFeed) {
    for (const char* p = s; (p = (const char*)memchr(p, '\n', (size_t)(end - p))) != NULL; ++p)
      m_starts.push_back((uint32_t)(p - s + 1));
    return;
  }
  const char* cr = next(s, end, '\r');
  const char* lf = next(s, end, '\n');
  while (cr < end || lf < end) {
    const char* p = cr < lf ? cr : lf;
    const char* start = p + 1;
    if (p == cr && start < end && *start == '\n') ++start; // CRLF: one break
    m_starts.push_back((uint32_t)(start - s));
    if (cr < start) cr = next(start, end, '\r');
    if (lf < start) lf = next(start, end, '\n');
  }
}

size_t TextLines::lineCount() const
{
  index();
  return m_starts.size();
}

uint32_t TextLines::lineStart(size_t line) const
{
  index();
  return line < m_starts.size() ? m_starts[line] : m_size;
}

uint32_t TextLines::lineEnd(size_t line) const
{
  index();
  if (line + 1 >= m_starts.size()) return m_size;
  uint32_t next = m_starts[line + 1];
  // The break is one byte, or "\r\n" under the protocol's rule.
  if (m_breaks == LineBreaks::Any && next >= m_starts[line] + 2 && m_text.data() != NULL && m_text[next - 1] == '\n' &&
      m_text[next - 2] == '\r')
    return next - 2;
  return next - 1;
}

size_t TextLines::lineOf(uint32_t offset) const
{
  index();
  return (size_t)(std::upper_bound(m_starts.begin(), m_starts.end(), offset) - m_starts.begin()) - 1;
}

uint32_t TextLines::walkUtf16(size_t line, uint32_t to, uint32_t units, uint32_t* counted) const
{
  uint32_t at = lineStart(line);
  uint32_t n = 0;
  if (m_walkLine == line && m_walkOffset <= to && m_walkUnits <= units) {
    at = m_walkOffset;
    n = m_walkUnits;
  }
  const unsigned char* base = (const unsigned char*)m_text.data();
  while (at < to && n < units) {
    // Told with the bytes after it too: a character that the point cuts is one.
    size_t length = utf8SequenceLength(base + at, m_size - at);
    if (length == 0) length = 1;
    uint32_t width = length == 4 ? 2 : 1;
    if (at + length > to || n + width > units) break;
    at += (uint32_t)length;
    n += width;
  }
  m_walkLine = line;
  m_walkOffset = at;
  m_walkUnits = n;
  *counted = n;
  return at;
}

uint32_t TextLines::column(uint32_t offset, ColumnUnit unit) const
{
  if (offset > m_size) offset = m_size;
  size_t line = lineOf(offset);
  if (m_breaks == LineBreaks::Any) offset = std::min(offset, lineEnd(line));
  if (unit == ColumnUnit::Byte || m_text.data() == NULL) return offset - lineStart(line);
  uint32_t units;
  walkUtf16(line, offset, UINT32_MAX, &units);
  return units;
}

uint32_t TextLines::offsetAt(size_t line, uint32_t column, ColumnUnit unit) const
{
  if (line >= lineCount()) return m_size;
  uint32_t start = lineStart(line), end = lineEnd(line);
  if (unit == ColumnUnit::Byte || m_text.data() == NULL) return column >= end - start ? end : start + column;
  uint32_t units;
  return walkUtf16(line, end, column, &units);
}
