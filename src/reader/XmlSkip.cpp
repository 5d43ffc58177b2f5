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

// The elements being skipped, innermost last. Most skipped values are
// shallow: their frames fit on the call stack, and the heap is used only
// past that.
class SkipStack
{
public:
  SkipStack() = default;
  SkipStack(const SkipStack&) = delete;
  SkipStack& operator=(const SkipStack&) = delete;
  ~SkipStack()
  {
    if (m_frames != m_local) free(m_frames);
  }
  size_t depth() const { return m_depth; }
  SkipFrame& top() { return m_frames[m_depth - 1]; }
  void pop() { --m_depth; }
  void push(const SkipFrame& frame)
  {
    if (m_depth == m_capacity) grow();
    m_frames[m_depth++] = frame;
  }

private:
  void grow()
  {
    m_capacity *= 2;
    SkipFrame* grown = (SkipFrame*)realloc(m_frames == m_local ? NULL : m_frames, m_capacity * sizeof(SkipFrame));
    if (grown == NULL) panic("XmlLiteParser::skipUntilClosingTag : realloc(%zu) returned NULL. System halted\n", m_capacity * sizeof(SkipFrame));
    if (m_frames == m_local) memcpy(grown, m_local, sizeof m_local);
    m_frames = grown;
  }

  SkipFrame m_local[16];
  SkipFrame* m_frames = m_local;
  size_t m_depth = 0;
  size_t m_capacity = sizeof m_local / sizeof m_local[0];
};
} // namespace

// Skips the content and the closing tag of an element whose opening tag was
// just read. Nested elements are tracked on a heap stack rather than the call
// stack, so that any nesting depth costs memory, not a stack overflow; the
// messages are those of a recursive descent.
bool XmlLiteParser::skipUntilClosingTag(const char* tag, size_t tagLength)
{
  SkipStack stack;
  for (;;) {
    // Enter the element (tag, tagLength).
    const char* next;
    size_t nextLength;
    bool isOpening, isClosing;
    const char* after = closingAtOnce(tag, tagLength);
    if (after != NULL) {
      // Closed at once: what the reading below does, without a frame.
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
      if (isOpening && text != NULL) return addXmlError<MessageId::TextAndTag>(true, (int)tagLength, tag, line, col);
      stack.push(SkipFrame{ tag, tagLength, line, col });
    }

    // Close as many elements as the tags read allow, then descend again.
    while (!isOpening) {
      SkipFrame& top = stack.top();
      if (!strnnIsEqual(next, nextLength, top.tag, top.tagLength))
        return addXmlError<MessageId::ExpectedClosingTag>(true, (int)top.tagLength, top.tag, top.line, top.col);
      if (!checkAfterClosingTag(top.tag, top.tagLength)) return false;
      stack.pop();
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
