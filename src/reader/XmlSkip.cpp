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
  // getNextTag, inline: an unknown key's value is skipped here.
  if (!readTag(&tag, &tagLength, &isOpening, &isClosing)) return false;
  if (isClosing) return addXmlError<MessageId::ExpectedOpeningTag>(true, line, col);
  return skipUntilClosingTag(tag, tagLength);
}
