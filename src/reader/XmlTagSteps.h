// The steps the tag readers share, inlined where each reads: a tag, a text,
// a closing tag named as one already read. For the reader's own files.
#pragma once

#include "XmlLiteParser.h"
#include "XmlTagWords.h"
#include "XmlTextScan.h"

// Inlined where tags are read in a row; getNextTag is the same, out of line.
inline __attribute__((always_inline)) bool XmlLiteParser::readTag(const char** tag, size_t* tagLength,
                                                                  bool* isOpeningTag, bool* isClosingTag)
{
  const char* p = m_current;
  const char* name;
  const char* end;
  TagScan scan = scanTag(p, &name, &end);
  if (scan != ScannedOther) {
    *tag = name;
    *tagLength = (size_t)(end - name);
    *isOpeningTag = scan == ScannedOpening;
    *isClosingTag = scan == ScannedClosing;
    if (*end == '/') {
      // Where the name ends is where its closing half will look back from:
      // the name is kept for it, unless a '<' in it would stop that look
      // sooner.
      if (*name != '<') {
        m_selfClosingSlash = end;
        m_selfClosingName = name;
      }
      m_column += (int32_t)(end - p);
      m_current = end;
      return true;
    }
    advancePastSpace(end + 1);
    return true;
  }
  if (p[0] == '/' && p[1] == '>') {
    // The closing half of a self-closing tag: its name is behind, after the
    // nearest '<' on the same line.
    name = p;
    if (p == m_selfClosingSlash) name = m_selfClosingName;
    else while (name > m_buffer && name[-1] != '<' && name[-1] != '\n') --name;
    if (name > m_buffer && name[-1] == '<') {
      *tag = name;
      *tagLength = (size_t)(p - name);
      *isOpeningTag = false;
      *isClosingTag = true;
      advancePastSpace(p + 2);
      return true;
    }
  }
  return getNextTagByteByByte(tag, tagLength, isOpeningTag, isClosingTag);
}

inline __attribute__((always_inline)) char XmlLiteParser::readString(const char** string, size_t* length)
{
  if (m_current[0] == '/' && m_current[1] == '>') {
    *string = NULL;
    *length = 0;
    return *m_current;
  }
  char c = moveForwardUntilSignificant();
  if (c == '<' || c == 0) {
    *string = NULL;
    *length = 0;
    return c;
  }
  const char* start = m_current;
  // As moveForwardUntil('<'), by table: only line feeds need a look.
  const char* p = start;
  const char* lineStart = NULL;
  int32_t lines = 0;
  for (;;) {
    p = findTextStop(p);
    if (*p != '\n') break;
    ++lines;
    lineStart = ++p;
  }
  advanceTo(p, lines, lineStart);
  // The cursor stays on the '<': trailing white space is trimmed by pointer,
  // back to start at most (it is significant).
  if (*p == '<') {
    const char* last = m_current - 1;
    while (isWhiteSpace(*last)) --last;
    *length = (size_t)(last - start) + 1;
  } else {
    *length = (size_t)(m_current - start);
  }
  *string = start;
  return *m_current;
}

// Whether q holds '</', the length bytes of name, and '>'; name lies before q
// in the text.
inline bool XmlLiteParser::isClosingTagOf(const char* q, const char* name, size_t length) const
{
  if (q[0] != '<' || q[1] != '/') return false;
  const char* c = q + 2;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // Both names compared as one word: the padding after the text's NUL holds
  // the load at c.
  if (length < 8) {
    uint64_t a, b;
    memcpy(&a, c, 8);
    memcpy(&b, name, 8);
    if (((a ^ b) & ((1ull << (8 * length)) - 1)) != 0) return false;
    return c[length] == '>';
  }
#endif
  for (size_t i = 0; i < length; ++i) {
    if (c[i] != name[i]) return false;
  }
  return c[length] == '>';
}
