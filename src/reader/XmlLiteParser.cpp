#include "XmlLiteParser.h"

#include "OutOfMemory.h"

#include <stdlib.h>
#include <string.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

bool strnnIsEqual(const char* s1, size_t s1len, const char* s2, size_t s2len)
{
  if (s1len != s2len) return false;
  return strncmp(s1, s2, s1len) == 0;
}

// The name's length is learnt while comparing: a shorter name meets its NUL
// first, a longer one has none at slen. Field tables are scanned key by key,
// so most names differ at the first byte.
bool strnIsEqualLoop(const char* s, size_t slen, const char* name)
{
  for (size_t i = 0; i < slen; ++i) {
    if (name[i] == 0 || s[i] != name[i]) return false;
  }
  return name[slen] == 0;
}

// Only ASCII letters fold, whatever the locale says.
static bool asciiEqualIC(const char* a, const char* b, size_t n)
{
  for (size_t i = 0; i < n; ++i) {
    unsigned char ca = (unsigned char)a[i], cb = (unsigned char)b[i];
    if (ca == cb) continue;
    if (ca >= 'A' && ca <= 'Z') ca += 32;
    if (cb >= 'A' && cb <= 'Z') cb += 32;
    if (ca != cb) return false;
  }
  return true;
}

bool strnnIsEqualIC(const char* s1, size_t s1len, const char* s2, size_t s2len)
{
  if (s1len != s2len) return false;
  return asciiEqualIC(s1, s2, s1len);
}

bool strnIsEqualIC(const char* s, size_t slen, const char* name)
{
  for (size_t i = 0; i < slen; ++i) {
    unsigned char cs = (unsigned char)s[i], cn = (unsigned char)name[i];
    if (cn == 0) return false;
    if (cs == cn) continue;
    if (cs >= 'A' && cs <= 'Z') cs += 32;
    if (cn >= 'A' && cn <= 'Z') cn += 32;
    if (cs != cn) return false;
  }
  return name[slen] == 0;
}

static inline bool isWhiteSpace(char c)
{
  // Bits 9, 10, 13 and 32: tab, line feed, carriage return, space.
  unsigned char u = (unsigned char)c;
  return u <= ' ' && ((0x100002600ull >> u) & 1) != 0;
}

// The bytes that end or interrupt the scan of a text: NUL, line feed, '<'.
static constexpr struct TextStopTable
{
  bool is[256];
  constexpr TextStopTable() : is()
  {
    is[0] = true;
    is[(unsigned char)'\n'] = true;
    is[(unsigned char)'<'] = true;
  }
} textStopTable{};

// The first byte from p on that ends or interrupts a text; end is the text's
// NUL. Sixteen bytes at a time while they lie in the text, where the vector
// compare is at hand.
static inline const char* findTextStop(const char* p, const char* end)
{
#ifdef __SSE2__
  const __m128i lt = _mm_set1_epi8('<'), lf = _mm_set1_epi8('\n'), nul = _mm_setzero_si128();
  if (end - p >= 16) {
    // The last place a whole load lies in the text, compared once a round.
    const char* last = end - 16;
    do {
      __m128i w = _mm_loadu_si128((const __m128i*)p);
      __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(w, lt), _mm_cmpeq_epi8(w, lf)), _mm_cmpeq_epi8(w, nul));
      int mask = _mm_movemask_epi8(hit);
      if (mask != 0) return p + __builtin_ctz((unsigned)mask);
      p += 16;
    } while (p <= last);
  }
#else
  (void)end;
#endif
  while (!textStopTable.is[(unsigned char)*p]) ++p;
  return p;
}

static inline bool isAlnum(char c)
{
  return xmlNameBytes.is[(unsigned char)c];
}

XmlLiteParser::~XmlLiteParser()
{
  free(m_buffer);
  free(m_pending);
}

void XmlLiteParser::init(const char* buf, size_t size)
{
  if (!tryInit(buf, size)) panic("XmlLiteParser::init(%zu) : malloc returned NULL. System halted\n", size);
}

bool XmlLiteParser::tryInit(const char* buf, size_t size)
{
  char* copy = (char*)malloc(size + 1);
  if (copy == NULL) return false;
  if (size > 0) memcpy(copy, buf, size);
  copy[size] = 0;
  adopt(copy, size);
  return true;
}

void XmlLiteParser::releaseText()
{
  free(m_buffer);
  m_buffer = m_bufferEnd = NULL;
  m_current = NULL;
}

void XmlLiteParser::adopt(char* buffer, size_t size)
{
  free(m_buffer);
  m_buffer = buffer;
  m_bufferEnd = buffer + size;
  m_current = buffer;
  m_line = 1;
  m_column = 1;
  m_messages.setEmpty();
  m_selfClosingSlash = NULL;
}

char XmlLiteParser::moveForward(int count)
{
  do {
    if (*m_current == 0) break;
    moveForward();
  } while (--count > 0);
  return *m_current;
}

char XmlLiteParser::moveForwardUntil(char c)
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

char XmlLiteParser::moveForwardPastNext(char c)
{
  moveForwardUntil(c);
  return moveForward();
}

char XmlLiteParser::moveBackward()
{
  if (m_current == m_buffer) return 0;
  --m_current;
  if (*m_current != '\n') {
    --m_column;
  } else {
    if (m_column != 1) panic("bug");
    --m_line;
    const char* p = m_current;
    while (p > m_buffer && p[-1] != '\n') --p;
    m_column = (int32_t)(m_current - p) + 1;
  }
  return *m_current;
}

char XmlLiteParser::moveBackwardUntil(char c)
{
  char r;
  do {
    r = moveBackward();
  } while (r != c && r != 0);
  return r;
}

char XmlLiteParser::moveBackwardUntilSignificant()
{
  char c = *m_current;
  while (isWhiteSpace(c)) {
    c = moveBackward();
    if (c == 0) return 0;
  }
  return c;
}

void XmlLiteParser::skipHeader()
{
  if (strncmp(m_current, "<?xml", 5) != 0) return;
  moveForwardPastNext('>');
  moveForwardUntilSignificant();
  if (strncmp(m_current, "<!DOCTYPE", 9) == 0) {
    moveForwardPastNext('>');
    moveForwardUntilSignificant();
  }
  if (strncmp(m_current, "<plist", 6) == 0) {
    moveForwardPastNext('>');
    moveForwardUntilSignificant();
  }
}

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

bool XmlLiteParser::getNextTag(const char** tag, size_t* tagLength, bool* isOpeningTag, bool* isClosingTag)
{
  return readTag(tag, tagLength, isOpeningTag, isClosingTag);
}

// Kept out of line: a tag that reaches it is rare, or one whose message is
// written.
__attribute__((noinline, cold)) bool XmlLiteParser::getNextTagByteByByte(const char** tag, size_t* tagLength,
                                                                         bool* isOpeningTag, bool* isClosingTag)
{
  char c = *m_current;
  if (c == '<') {
    c = moveForward();
    if (c == '/') {
      moveForward();
      *isOpeningTag = false;
      *isClosingTag = true;
    } else {
      *isOpeningTag = true;
      *isClosingTag = false;
    }
    *tag = m_current;
    // The first byte of a name is taken whatever it is. Letters and digits
    // are never line feeds, so the rest only moves the column.
    if (*m_current != 0) {
      moveForward();
      const char* p = m_current;
      while (isAlnum(*p)) ++p;
      m_column += (int32_t)(p - m_current);
      m_current = p;
    }
    c = *m_current;
    if (c == '>') {
      *tagLength = (size_t)(m_current - *tag);
      moveForward();
      moveForwardUntilSignificant();
      return true;
    }
    if (c == '/') {
      if (*isClosingTag) {
        return addXmlError<MessageId::SlashAfterSelfClosing>(true, m_line, m_column);
      }
      *tagLength = (size_t)(m_current - *tag);
      return true;
    }
  } else if (c == '/') {
    // Second half of a self-closing tag: the name is behind us.
    XmlParserPosition slash = getPosition();
    moveBackwardUntil('<');
    // Start of text with no '<' before: the name starts one byte in (empty
    // when the '/' itself is the first byte).
    const char* nameStart = m_current == slash.p ? slash.p : m_current + 1;
    restorePosition(slash);
    *tag = nameStart;
    *tagLength = (size_t)(slash.p - nameStart);
    c = moveForward();
    if (c == '>') {
      moveForward();
      moveForwardUntilSignificant();
      *isOpeningTag = false;
      *isClosingTag = true;
      return true;
    }
  } else if (c == 0) {
    return addXmlError<MessageId::EndOfFile>(true, m_line, m_column);
  } else {
    return addXmlError<MessageId::ExpectingTagStart>(true, c, m_line, m_column);
  }
  // A tag's name, or the '/' of a self-closing one, not followed by '>'.
  if (c == 0) {
    return addXmlError<MessageId::EndOfFileInTag>(true, m_line, m_column);
  }
  return addXmlError<MessageId::ExpectingTagEnd>(true, c, m_line, m_column);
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
    p = findTextStop(p, m_bufferEnd);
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

char XmlLiteParser::getString(const char** string, size_t* length)
{
  return readString(string, length);
}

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

// The eight bytes at p as one word, the first in the lowest byte.
static inline uint64_t loadWord(const char* p)
{
  uint64_t w;
  memcpy(&w, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  w = __builtin_bswap64(w);
#endif
  return w;
}

// Where the name of the value tag at p ends ('>' or the '/' of '/>') when it
// is one of the names values nearly always have, compared as one word (w, the
// eight bytes at p); NULL for any other, left to the byte scan.
static inline const char* knownValueNameEnd(const char* p, uint64_t w)
{
  // The bytes of each tag, the first in the lowest byte.
  const uint64_t string = 0x3e676e697274733cull;   // <string>
  const uint64_t data = 0x3e617461643cull;         // <data>
  const uint64_t integer = 0x72656765746e693cull;  // <integer
  const uint64_t falseTag = 0x3e2f65736c61663cull; // <false/>
  const uint64_t trueTag = 0x3e2f657572743cull;    // <true/>
  if (w == string) return p + 7;
  if ((w & 0xffffffffffffull) == data) return p + 5;
  if (w == integer && p[8] == '>') return p + 8;
  if (w == falseTag) return p + 6;
  if ((w & 0xffffffffffffffull) == trueTag) return p + 5;
  return NULL;
}

// Whether q holds the closing tag of the opening tag <name> at p, whose
// first eight bytes are w: '<', '/', then the opening tag's bytes after its
// '<', the first six of them compared as one word. Eight bytes from q lie in
// the text; the rest stops at its NUL, which no name holds.
static inline bool closesOpeningTag(const char* q, const char* p, uint64_t w, size_t length)
{
  uint64_t expected = ((w << 8) & ~0xffffull) | 0x2f3cull;
  uint64_t got = loadWord(q);
  // '</name>' in fewer than eight bytes: only its bytes compared.
  if (length <= 5) return ((got ^ expected) & (~0ull >> (8 * (5 - length)))) == 0;
  if (got != expected) return false;
  for (size_t i = 8; i < length + 3; ++i) {
    if (q[i] != p[i - 1]) return false;
  }
  return true;
}

// Whether q holds '</', the length bytes of name, and '>'; name lies before q
// in the text.
inline bool XmlLiteParser::isClosingTagOf(const char* q, const char* name, size_t length) const
{
  if (q[0] != '<' || q[1] != '/') return false;
  const char* c = q + 2;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // Both names compared as one word when they lie in the text.
  if (length < 8 && m_bufferEnd - c >= 8) {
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

bool XmlLiteParser::getSimpleTag(const char** tag, size_t* tagLength, const char** value, size_t* valueLength,
                                 const char* expectedTag, bool generateErrors)
{
  // Nearly every value is <name>text</name> on one line, <name></name> or
  // <name/>, its text starting and ending with a significant byte or trimmed
  // to one: read in one scan, the cursor written once. Anything else, and
  // every message, goes the way below.
  // The tags are compared as words: eight bytes from each lie in the text
  // but for the last few bytes of a file, which go the way below.
  const char* p = m_current;
  const char* end = m_bufferEnd;
  if (expectedTag == NULL && end - p >= 8 && p[0] == '<' && isAlnum(p[1])) {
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
        if (end - t >= 8 && closesOpeningTag(t, p, w, length)) after = t + length + 3;
      } else if ((unsigned char)t[0] > ' ' && t[0] != '/') {
        const char* q = findTextStop(t, end);
        if (end - q >= 8 && closesOpeningTag(q, p, w, length)) {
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

__attribute__((noinline)) bool XmlLiteParser::textAfterClosingTag(char c, const char* tag, size_t tagLength)
{
  return addXmlError<MessageId::TextAfterTag>(true, c, m_line, m_column, (int)tagLength, tag);
}

// Where the element whose opening tag was just read (named tag) ends, when
// its text, or none, and its closing tag follow on the same line, or the '/>'
// of a self-closing one does; NULL for everything else. The name must start
// with a letter or digit, so that the closing tag reads as the same name.
inline const char* XmlLiteParser::closingAtOnce(const char* tag, size_t tagLength) const
{
  if (!isAlnum(tag[0])) return NULL;
  const char* p = m_current;
  if (p[0] == '<') return isClosingTagOf(p, tag, tagLength) ? p + tagLength + 3 : NULL;
  if (p[0] == '/') {
    bool ownHalf = p[1] == '>' && tag + tagLength == p && tag > m_buffer && tag[-1] == '<';
    return ownHalf ? p + 2 : NULL;
  }
  if ((unsigned char)p[0] <= ' ') return NULL;
  const char* q = findTextStop(p, m_bufferEnd);
  return isClosingTagOf(q, tag, tagLength) ? q + tagLength + 3 : NULL;
}

namespace {
// One element being skipped: its name and where its content ended.
struct SkipFrame
{
  const char* tag;
  size_t tagLength;
  int32_t line;
  int32_t col;
};
}

// Skips the content and the closing tag of an element whose opening tag was
// just read. Nested elements are tracked on a heap stack rather than the call
// stack, so that any nesting depth costs memory, not a stack overflow; the
// messages are those of a recursive descent.
bool XmlLiteParser::skipUntilClosingTag(const char* tag, size_t tagLength)
{
  // Most skipped values are shallow: their frames fit on the call stack, and
  // the heap is used only past that.
  SkipFrame local[16];
  SkipFrame* stack = local;
  size_t depth = 0;
  size_t capacity = sizeof local / sizeof local[0];
  bool result = false;

  for (;;) {
    // Enter the element (tag, tagLength).
    const char* next;
    size_t nextLength;
    bool isOpening, isClosing;
    const char* after = closingAtOnce(tag, tagLength);
    if (after != NULL) {
      // Closed at once: what the reading below does, without a frame.
      advancePastSpace(after);
      if (*m_current != '<' && *m_current != 0 && !textAfterClosingTag(*m_current, tag, tagLength)) goto done;
      if (depth == 0) { result = true; goto done; }
      if (!readTag(&next, &nextLength, &isOpening, &isClosing)) goto done;
    } else {
      const char* text;
      size_t textLength;
      readString(&text, &textLength);
      int32_t line = m_line;
      int32_t col = m_column;
      if (!readTag(&next, &nextLength, &isOpening, &isClosing)) goto done;
      if (isOpening && text != NULL) {
        addXmlError<MessageId::TextAndTag>(true, (int)tagLength, tag, line, col);
        goto done;
      }
      if (depth == capacity) {
        capacity *= 2;
        SkipFrame* grown = (SkipFrame*)realloc(stack == local ? NULL : stack, capacity * sizeof(SkipFrame));
        if (grown == NULL) panic("XmlLiteParser::skipUntilClosingTag : realloc(%zu) returned NULL. System halted\n", capacity * sizeof(SkipFrame));
        if (stack == local) memcpy(grown, local, sizeof local);
        stack = grown;
      }
      stack[depth].tag = tag;
      stack[depth].tagLength = tagLength;
      stack[depth].line = line;
      stack[depth].col = col;
      ++depth;
    }

    // Close as many elements as the tags read allow, then descend again.
    while (!isOpening) {
      SkipFrame& top = stack[depth - 1];
      if (!strnnIsEqual(next, nextLength, top.tag, top.tagLength)) {
        addXmlError<MessageId::ExpectedClosingTag>(true, (int)top.tagLength, top.tag, top.line, top.col);
        goto done;
      }
      if (!checkAfterClosingTag(top.tag, top.tagLength)) goto done;
      --depth;
      if (depth == 0) { result = true; goto done; }
      if (!readTag(&next, &nextLength, &isOpening, &isClosing)) goto done;
    }
    tag = next;
    tagLength = nextLength;
  }
done:
  if (stack != local) free(stack);
  return result;
}

bool XmlLiteParser::skipNextTag()
{
  int32_t line = m_line;
  int32_t col = m_column;
  const char* tag;
  size_t tagLength;
  bool isOpening, isClosing;
  if (!getNextTag(&tag, &tagLength, &isOpening, &isClosing)) return false;
  if (isClosing) return addXmlError<MessageId::ExpectedOpeningTag>(true, line, col);
  return skipUntilClosingTag(tag, tagLength);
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

bool XmlLiteParser::getKeyTagValue(const char** value, size_t* valueLength, XmlParserPosition* keyPos, bool generateErrors)
{
  *keyPos = getPosition();
  // Nearly every key is <key>, a text on its line that starts and ends with a
  // significant byte, and </key>: read in one scan, as getSimpleTag would.
  // Both tags are compared as words where eight bytes lie in the text.
  const char* p = m_current;
  const char* end = m_bufferEnd;
  if (end - p >= 8 && (loadWord(p) & 0xffffffffffull) == 0x3e79656b3cull && (unsigned char)p[5] > ' ' && p[5] != '/') {
    const char* text = p + 5;
    const char* q = findTextStop(text, end);
    if (q > text && end - q >= 8 && (loadWord(q) & 0xffffffffffffull) == 0x3e79656b2f3cull && !isWhiteSpace(q[-1])) {
      *value = text;
      *valueLength = (size_t)(q - text);
      advancePastSpace(q + 6);
      return true;
    }
  }
  const char* tag;
  size_t tagLength;
  return getSimpleTagInFull(&tag, &tagLength, value, valueLength, "key", generateErrors);
}

bool XmlLiteParser::unexpectedTag(const char* tag, bool generateErrors)
{
  if (!generateErrors) return false;
  return addXmlError<MessageId::ExpectingTag>(true, tag, m_line);
}

bool XmlLiteParser::wrongTagKind(const char* tag, bool opening, bool generateErrors)
{
  if (!generateErrors) return false;
  if (opening) return addXmlError<MessageId::ExpectingOpeningTag>(true, tag, m_line);
  return addXmlError<MessageId::ExpectingClosingTag>(true, tag, m_line);
}

bool XmlLiteParser::readAndRewind(const char** tag, size_t* tagLength, bool* isOpeningTag, bool* isClosingTag)
{
  XmlParserPosition pos = getPosition();
  if (!getNextTag(tag, tagLength, isOpeningTag, isClosingTag)) return false;
  restorePosition(pos);
  return true;
}

bool XmlLiteParser::peekedTagIs(const char* tag, size_t tagLength, bool opening)
{
  const char* got;
  size_t gotLength;
  bool isOpening, isClosing;
  if (!peekNextTag(&got, &gotLength, &isOpening, &isClosing)) return false;
  if (gotLength != tagLength || memcmp(got, tag, tagLength) != 0) return false;
  return opening ? !isClosing : !isOpening;
}
