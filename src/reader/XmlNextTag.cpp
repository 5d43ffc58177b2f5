// The next tag, read or looked at, and the messages of a tag not the one
// asked for.
#include "XmlTagSteps.h"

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

char XmlLiteParser::getString(const char** string, size_t* length)
{
  return readString(string, length);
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
