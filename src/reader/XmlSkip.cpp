// An element skipped to its end, whatever it holds.
#include "XmlTagSteps.h"

#include <stdlib.h>
#include <string.h>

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
  const char* q = findTextStop(p);
  return isClosingTagOf(q, tag, tagLength) ? q + tagLength + 3 : NULL;
}

namespace {
// The elements being skipped, innermost last, each as where its name starts,
// counted from where the one below it starts (or from the text's start). The
// count is written in seven-bit groups, the lowest first, every group but
// the last marked, so that the counts read back from the end. A level of
// nesting costs about a byte rather than a frame of pointers: a file of
// nothing but opening tags is held in less than its size.
class SkipStack
{
public:
  explicit SkipStack(const char* base) : m_top(base) {}
  SkipStack(const SkipStack&) = delete;
  SkipStack& operator=(const SkipStack&) = delete;
  ~SkipStack()
  {
    if (m_bytes != m_local) free(m_bytes);
  }

  size_t depth() const { return m_depth; }

  void push(const char* name)
  {
    // A count of at most ten groups.
    if (m_size + 10 > m_capacity) grow();
    size_t count = (size_t)(name - m_top);
    while (count >= 0x80) {
      m_bytes[m_size++] = (unsigned char)(count | 0x80);
      count >>= 7;
    }
    m_bytes[m_size++] = (unsigned char)count;
    m_top = name;
    ++m_depth;
  }

  // The innermost element's name, taken off.
  const char* pop()
  {
    const char* name = m_top;
    size_t count = m_bytes[--m_size];
    while (m_size > 0 && (m_bytes[m_size - 1] & 0x80)) count = count << 7 | (m_bytes[--m_size] & 0x7F);
    m_top -= count;
    --m_depth;
    return name;
  }

private:
  void grow()
  {
    size_t capacity = m_capacity * 2;
    unsigned char* grown = (unsigned char*)realloc(m_bytes == m_local ? NULL : m_bytes, capacity);
    if (grown == NULL) panic("XmlLiteParser::skipUntilClosingTag : realloc(%zu) returned NULL. System halted\n", capacity);
    if (m_bytes == m_local) memcpy(grown, m_local, m_size);
    m_bytes = grown;
    m_capacity = capacity;
  }

  // Most skipped values are shallow: their levels fit on the call stack,
  // and the heap is used only past that.
  unsigned char m_local[128];
  unsigned char* m_bytes = m_local;
  size_t m_size = 0;
  size_t m_capacity = sizeof m_local;
  size_t m_depth = 0;
  const char* m_top; // the innermost element's name, or the base
};

// What the stack does not keep is read again from the text: an opening
// tag's name is its first byte and the letters and digits after it, as the
// tag readers read it...
size_t nameLength(const char* name)
{
  const char* e = name + 1;
  while (isAlnum(*e)) ++e;
  return (size_t)(e - name);
}

// ...and its content, as readString read it after the tag (the cursor past
// the '>' and the white space after it, or on the '/' of a "/>"), ended at
// a "/>" right there, or else at the first '<' or at the text's end.
const char* contentEnd(const char* name)
{
  const char* s = name + nameLength(name);
  if (*s == '>') {
    ++s;
    while (isWhiteSpace(*s)) ++s;
  }
  if (s[0] == '/' && s[1] == '>') return s;
  while (*s != '<' && *s != 0) ++s;
  return s;
}
}

// Skips the content and the closing tag of an element whose opening tag was
// just read. Nested elements are tracked on a heap stack rather than the call
// stack, so that any nesting depth costs memory, not a stack overflow; the
// messages are those of a recursive descent.
bool XmlLiteParser::skipUntilClosingTag(const char* tag, size_t tagLength)
{
  SkipStack stack(m_buffer);
  for (;;) {
    // Enter the element (tag, tagLength).
    const char* next;
    size_t nextLength;
    bool isOpening, isClosing;
    const char* after = closingAtOnce(tag, tagLength);
    if (after != NULL) {
      // Closed at once: what the reading below does, without a level.
      advancePastSpace(after);
      if (*m_current != '<' && *m_current != 0 && !textAfterClosingTag(*m_current, tag, tagLength)) return false;
      if (stack.depth() == 0) return true;
      if (!readTag(&next, &nextLength, &isOpening, &isClosing)) return false;
    } else {
      const char* text;
      size_t textLength;
      readString(&text, &textLength);
      int32_t line = m_line;
      int32_t col = m_column;
      if (!readTag(&next, &nextLength, &isOpening, &isClosing)) return false;
      if (isOpening && text != NULL) {
        addXmlError<MessageId::TextAndTag>(true, (int)tagLength, tag, line, col);
        return false;
      }
      stack.push(tag);
    }

    // Close as many elements as the tags read allow, then descend again.
    while (!isOpening) {
      const char* top = stack.pop();
      size_t topLength = nameLength(top);
      if (!strnnIsEqual(next, nextLength, top, topLength)) {
        // Where its content ended, counted back from the cursor, only for
        // the message.
        XmlParserPosition at = positionBefore(contentEnd(top));
        addXmlError<MessageId::ExpectedClosingTag>(true, (int)topLength, top, at.line, at.col);
        return false;
      }
      if (!checkAfterClosingTag(top, topLength)) return false;
      if (stack.depth() == 0) return true;
      if (!readTag(&next, &nextLength, &isOpening, &isClosing)) return false;
    }
    tag = next;
    tagLength = nextLength;
  }
}

bool XmlLiteParser::skipNextTag()
{
  int32_t line = m_line;
  int32_t col = m_column;
  const char* tag;
  size_t tagLength;
  bool isOpening, isClosing;
  // getNextTag, inline: an unknown key's value is skipped here.
  if (!readTag(&tag, &tagLength, &isOpening, &isClosing)) return false;
  if (isClosing) return addXmlError<MessageId::ExpectedOpeningTag>(true, line, col);
  return skipUntilClosingTag(tag, tagLength);
}
