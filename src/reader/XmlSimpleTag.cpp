// An element with a text and no elements inside, read in one go.
#include "XmlTagSteps.h"

// Tag names hold no NUL, so comparing their bytes is what strnnIsEqual does;
// they are short, and a loop costs less than a call.
static inline bool sameName(const char* a, const char* b, size_t length, size_t bLength)
{
  if (length != bLength) return false;
  for (size_t i = 0; i < length; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// Where the name of the value tag at p ends ('>' or the '/' of '/>') when it
// is one of the names values nearly always have, compared as one word (w, the
// eight bytes at p); NULL for any other, left to the byte scan.
static inline const char* knownValueNameEnd(const char* p, uint64_t w)
{
  if (w == tagWord("<string>")) return p + 7;
  if (startsWithTag(w, "<data>")) return p + 5;
  if (w == tagWord("<integer") && p[8] == '>') return p + 8;
  if (w == tagWord("<false/>")) return p + 6;
  if (startsWithTag(w, "<true/>")) return p + 5;
  return NULL;
}

// Whether q holds the closing tag of the opening tag <name> at p, whose
// first eight bytes are w: '<', '/', then the opening tag's bytes after its
// '<', the first six of them compared as one word. The rest stops at the
// text's NUL, which no name holds.
static inline bool closesOpeningTag(const char* q, const char* p, uint64_t w, size_t length)
{
  uint64_t expected = ((w << 8) & ~tagMask("</")) | tagWord("</");
  uint64_t got = loadWord(q);
  // '</name>' in fewer than eight bytes: only its bytes compared.
  if (length <= 5) return ((got ^ expected) & (~0ull >> (8 * (5 - length)))) == 0;
  if (got != expected) return false;
  for (size_t i = 8; i < length + 3; ++i) {
    if (q[i] != p[i - 1]) return false;
  }
  return true;
}

bool XmlLiteParser::getSimpleTag(const char** tag, size_t* tagLength, const char** value, size_t* valueLength,
                                 const char* expectedTag, bool generateErrors)
{
  // Nearly every value is <name>text</name> on one line, <name></name> or
  // <name/>, its text starting and ending with a significant byte or trimmed
  // to one: read in one scan, the cursor written once. Anything else, and
  // every message, goes the way below.
  // The tags are compared as words, which lie in the text or its padding (a
  // NUL among a tag's bytes differs).
  const char* p = m_current;
  if (expectedTag == NULL && p[0] == '<' && isAlnum(p[1])) {
    const char* name = p + 1;
    uint64_t w = loadWord(p);
    const char* e = knownValueNameEnd(p, w);
    if (e == NULL) {
      e = name + 1;
      while (isAlnum(*e)) ++e;
    }
    size_t length = (size_t)(e - name);
    const char* text = NULL;
    size_t textLength = 0;
    const char* after = NULL;
    if (e[0] == '/') {
      if (e[1] == '>') after = e + 2;
    } else if (e[0] == '>') {
      const char* t = e + 1;
      if (t[0] == '<') {
        if (closesOpeningTag(t, p, w, length)) after = t + length + 3;
      } else if ((unsigned char)t[0] > ' ' && t[0] != '/') {
        const char* q = findTextStop(t);
        if (closesOpeningTag(q, p, w, length)) {
          const char* last = q - 1;
          while (isWhiteSpace(*last)) --last;
          text = t;
          textLength = (size_t)(last - t) + 1;
          after = q + length + 3;
        }
      }
    }
    if (after != NULL) {
      *tag = name;
      *tagLength = length;
      *value = text;
      *valueLength = textLength;
      advancePastSpace(after);
      return true;
    }
  }
  return getSimpleTagInFull(tag, tagLength, value, valueLength, expectedTag, generateErrors);
}

// Out of line, so that the one scan above saves no registers for it.
__attribute__((noinline)) bool XmlLiteParser::getSimpleTagInFull(const char** tag, size_t* tagLength, const char** value,
                                                                 size_t* valueLength, const char* expectedTag,
                                                                 bool generateErrors)
{
  int32_t line = m_line;
  int32_t col = m_column;
  bool isOpening, isClosing;
  if (!readTag(tag, tagLength, &isOpening, &isClosing)) return false;
  // A silent read formats no message; the flag is set only with one.
  if (isClosing) {
    if (!generateErrors) return false;
    return addXmlError<MessageId::UnexpectedClosingTag>(true, (int)*tagLength, *tag, line, col);
  }
  if (expectedTag != NULL && !strnIsEqual(*tag, *tagLength, expectedTag)) {
    if (!generateErrors) return false;
    return addXmlError<MessageId::UnexpectedTag>(true, (int)*tagLength, *tag, line, col, expectedTag);
  }
  readString(value, valueLength);
  line = m_line;
  col = m_column;
  // The closing tag that repeats a name read by the pointer scan (whose
  // first byte is no line feed) is the same scan of the same bytes.
  const char* q = m_current;
  if ((*tag)[0] != '\n' && isClosingTagOf(q, *tag, *tagLength)) {
    m_column += (int32_t)(*tagLength + 3);
    m_current = q + *tagLength + 3;
    moveForwardUntilSignificant();
    return true;
  }
  const char* closingTag;
  size_t closingTagLength;
  if (!readTag(&closingTag, &closingTagLength, &isOpening, &isClosing)) return false;
  if (isOpening || !sameName(closingTag, *tag, *tagLength, closingTagLength)) {
    if (!generateErrors) return false;
    return addXmlError<MessageId::ExpectedClosingTag>(true, (int)*tagLength, *tag, line, col);
  }
  return true;
}

bool XmlLiteParser::getSimpleTagValue(const char* tag, size_t tagLength, const char** value, size_t* valueLength,
                                      XmlParserPosition* keyPos, bool generateErrors)
{
  *keyPos = getPosition();
  const char* got;
  size_t gotLength;
  if (!getSimpleTag(&got, &gotLength, value, valueLength, tag, generateErrors)) return false;
  if (!strnnIsEqualIC(got, gotLength, tag, tagLength)) {
    if (!generateErrors) return false;
    return addXmlError<MessageId::ExpectingElement>(true, tag, keyPos->line, keyPos->col);
  }
  return true;
}
