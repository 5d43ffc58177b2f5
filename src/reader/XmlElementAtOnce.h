// The one-scan reads of the keys and elements values nearly always are,
// inline where a dictionary reads its keys and a value type its element.
#pragma once

#include "XmlLiteParser.h"
#include "XmlTextScan.h"

template <size_t N>
inline bool XmlLiteParser::getElementAtOnce(const char (&name)[N], const char** text, size_t* textLength)
{
  // The name is a literal: each compare of its bytes is one or two loads.
  const char* p = m_current;
  if (p[0] != '<' || memcmp(p + 1, name, N - 1) != 0 || p[N] != '>') return false;
  const char* t = p + N + 1;
  const char* q = t;
  const char* start = NULL;
  size_t length = 0;
  if (t[0] != '<') {
    if ((unsigned char)t[0] <= ' ' || t[0] == '/') return false;
    q = findTextStop(t);
    const char* last = q - 1;
    while (isWhiteSpace(*last)) --last;
    start = t;
    length = (size_t)(last - t) + 1;
  }
  if (q[0] != '<' || q[1] != '/' || memcmp(q + 2, name, N - 1) != 0 || q[N + 1] != '>') return false;
  *text = start;
  *textLength = length;
  advancePastSpace(q + N + 2);
  return true;
}

template <size_t N>
inline bool XmlLiteParser::getEmptyElementAtOnce(const char (&name)[N])
{
  const char* p = m_current;
  if (p[0] != '<' || memcmp(p + 1, name, N - 1) != 0 || p[N] != '/' || p[N + 1] != '>') return false;
  advancePastSpace(p + N + 2);
  return true;
}

// Nearly every key is <key>, a text on its line that starts and ends with a
// significant byte, and </key>: read in one scan, as getSimpleTag would.
// Both tags are compared as words (a NUL among their bytes differs).
inline bool XmlLiteParser::getKeyTagAtOnce(const char** value, size_t* valueLength)
{
  const char* p = m_current;
  if (startsWithTag(loadWord(p), "<key>") && (unsigned char)p[5] > ' ' && p[5] != '/') {
    const char* text = p + 5;
    const char* q = findTextStop(text);
    if (q > text && startsWithTag(loadWord(q), "</key>") && !isWhiteSpace(q[-1])) {
      *value = text;
      *valueLength = (size_t)(q - text);
      advancePastSpace(q + 6);
      return true;
    }
  }
  return false;
}
