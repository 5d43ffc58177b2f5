// Byte-level cursor over one property-list text, with line and column kept up
// to date on every step.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "FileAccess.h"

struct XmlParserPosition
{
  const char* p;
  int32_t line;
  int32_t col;
};

class XmlCursor
{
public:
  XmlCursor() : m_buffer(NULL), m_bufferEnd(NULL), m_current(NULL), m_line(1), m_column(1) {}
  XmlCursor(const XmlCursor&) = delete;
  XmlCursor& operator=(const XmlCursor&) = delete;
  ~XmlCursor() { free(m_buffer); }

  // The text (NUL at bufferEnd()) and the cursor, read-only: the cursor moves
  // by the reading operations and restorePosition only.
  // Lets the text go once nothing reads it any more; the cursor goes with it.
  void releaseText();
  // Hands the text over (from malloc, see setText), the cursor left at none.
  char* giveUpText()
  {
    char* text = m_buffer;
    m_buffer = m_bufferEnd = NULL;
    m_current = NULL;
    return text;
  }
  const char* buffer() const { return m_buffer; }
  const char* bufferEnd() const { return m_bufferEnd; }
  const char* current() const { return m_current; }
  int32_t line() const { return m_line; }
  int32_t column() const { return m_column; }

  XmlParserPosition getPosition() const { XmlParserPosition pos = { m_current, m_line, m_column }; return pos; }
  // The position of p, a byte at or before the cursor, its line and column
  // worked out back from the cursor's (a line feed starts a line, every
  // other byte is a column): for a message about a place read past whose
  // position was not kept.
  XmlParserPosition positionBefore(const char* p) const;
  // Back (or forward) to a position taken from this cursor.
  void restorePosition(const XmlParserPosition& pos) { m_current = pos.p; m_line = pos.line; m_column = pos.col; }
  char getchar() const { return *m_current; }

  // Forward moves never pass the terminating NUL.
  char moveForward()
  {
    char c = *m_current;
    if (c == 0) return 0;
    if (c == '\n') { ++m_line; m_column = 1; }
    else ++m_column;
    return *++m_current;
  }
  char moveForward(int count);
  char moveForwardUntilSignificant()
  {
    // Indentation runs are long: the column is worked out once at the end.
    const char* p = m_current;
    // Most runs are one line feed and tabs up to the next tag.
    if (*p == '\n') {
      const char* q = skipTabs(p + 1);
      if ((unsigned char)*q > ' ') {
        ++m_line;
        m_column = (int32_t)(q - p);
        m_current = q;
        return *q;
      }
    }
    const char* lineStart = NULL;
    int32_t lines = 0;
    for (;; ++p) {
      unsigned char c = (unsigned char)*p;
      // Bits 9, 10, 13 and 32: tab, line feed, carriage return, space.
      if (c > ' ' || ((0x100002600ull >> c) & 1) == 0) break;
      if (c == '\n') { ++lines; lineStart = p + 1; }
    }
    advanceTo(p, lines, lineStart);
    return *p;
  }
  char moveForwardUntil(char c);
  char moveForwardPastNext(char c);

  char moveBackward();
  char moveBackwardUntil(char c);
  char moveBackwardUntilSignificant();

protected:
  char* m_buffer;
  char* m_bufferEnd;
  const char* m_current;
  int32_t m_line;
  int32_t m_column;

  // Takes buffer (from malloc, size + 1 + textPadding bytes, buffer[size]
  // NUL and the rest zero), frees the text before it, and starts at its first
  // byte. The scans read words and vectors from any byte up to the NUL: the
  // padding keeps them in the buffer without a look at its end.
  void setText(char* buffer, size_t size)
  {
    free(m_buffer);
    m_buffer = buffer;
    m_bufferEnd = buffer + size;
    m_current = buffer;
    m_line = 1;
    m_column = 1;
  }

  // The first byte from q (at most the text's NUL) on that is not a tab.
  // Indentation is read eight bytes at a time: the padding after the NUL
  // holds the last load.
  static const char* skipTabs(const char* q)
  {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    for (;; q += 8) {
      uint64_t w;
      memcpy(&w, q, 8);
      uint64_t other = w ^ 0x0909090909090909ull;
      if (other != 0) return q + (__builtin_ctzll(other) >> 3);
    }
#else
    while (*q == '\t') ++q;
    return q;
#endif
  }
  // Moves the cursor forward to p over bytes that held `lines` line feeds,
  // the last of them ending just before lineStart.
  void advanceTo(const char* p, int32_t lines, const char* lineStart)
  {
    if (lines > 0) {
      m_line += lines;
      m_column = (int32_t)(p - lineStart) + 1;
    } else {
      m_column += (int32_t)(p - m_current);
    }
    m_current = p;
  }

  // Moves the cursor on its line to after, then over the white space that
  // follows, as moveForwardUntilSignificant does. The common run, a line
  // feed and tabs up to a tag, writes the cursor once.
  void advancePastSpace(const char* after)
  {
    if (*after == '\n') {
      const char* q = skipTabs(after + 1);
      if ((unsigned char)*q > ' ') {
        ++m_line;
        m_column = (int32_t)(q - after);
        m_current = q;
        return;
      }
    }
    m_column += (int32_t)(after - m_current);
    m_current = after;
    moveForwardUntilSignificant();
  }
};
