/*
 * Moves the cursor both ways through the text, keeping line and column in step. Long forward runs
 * count line feeds and settle the position once in advanceTo; stepping back over a line feed
 * rescans the line it ends.
 */
#include "XmlCursor.h"

#include "XmlTextScan.h"
#include "panic.h"

void XmlCursor::releaseText()
{
  free(m_buffer);
  m_buffer = m_bufferEnd = NULL;
  m_current = NULL;
}

XmlParserPosition XmlCursor::positionBefore(const char* p) const
{
  int32_t lines = 0;
  for (const char* q = p; q < m_current; ++q) {
    if (*q == '\n') ++lines;
  }
  if (lines == 0) return { p, m_line, m_column - (int32_t)(m_current - p) };
  const char* lineStart = p;
  while (lineStart > m_buffer && lineStart[-1] != '\n') --lineStart;
  return { p, m_line - lines, (int32_t)(p - lineStart) + 1 };
}

char XmlCursor::moveForward(int count)
{
  // The test comes last, so a count of 0 or less still moves one byte.
  do {
    if (*m_current == 0) break;
    moveForward();
  } while (--count > 0);
  return *m_current;
}

char XmlCursor::moveForwardUntil(char c)
{
  // Lines and columns are counted in bulk: only line feeds need a look.
  const char* p = m_current;
  const char* lineStart = NULL;
  int32_t lines = 0;
  while (*p != c && *p != 0) {
    if (*p == '\n') { ++lines; lineStart = p + 1; }
    ++p;
  }
  advanceTo(p, lines, lineStart);
  return *p;
}

char XmlCursor::moveForwardPastNext(char c)
{
  moveForwardUntil(c);
  return moveForward();
}

char XmlCursor::moveBackward()
{
  if (m_current == m_buffer) return 0;
  --m_current;
  if (*m_current != '\n') {
    --m_column;
  } else {
    // Just after a line feed the column must be 1; anything else means the counting went wrong.
    if (m_column != 1) panic("bug");
    --m_line;
    const char* p = m_current;
    while (p > m_buffer && p[-1] != '\n') --p;
    // Back onto the line feed of "ab\n", the column is 3.
    m_column = (int32_t)(m_current - p) + 1;
  }
  return *m_current;
}

char XmlCursor::moveBackwardUntil(char c)
{
  char r;
  do {
    // Steps before it compares: the byte under the cursor at the call is not tested.
    r = moveBackward();
  } while (r != c && r != 0);
  return r;
}

char XmlCursor::moveBackwardUntilSignificant()
{
  char c = *m_current;
  while (isWhiteSpace(c)) {
    c = moveBackward();
    if (c == 0) return 0;
  }
  return c;
}
