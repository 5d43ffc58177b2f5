// Byte-level cursor over one property-list text, with line and column kept up
// to date on every step, the tag-level reading operations, and the list of
// diagnostics that the whole validator adds to.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "XString.h"
#include "XObjArray.h"

struct XmlParserPosition
{
  const char* p;
  int32_t line;
  int32_t col;
};

class XmlParserMessage
{
public:
  uint8_t type; // 1 error, 0 warning
  XString8 msg;

  // The text is kept byte for byte: a message quoting a byte of the file that
  // is not valid UTF-8 must not be cut short there.
  XmlParserMessage(uint8_t t, const XString8& m) : type(t) { msg.appendRaw(m.c_str(), m.sizeInNativeChars()); }
};

bool strnnIsEqual(const char* s1, size_t s1len, const char* s2, size_t s2len);
bool strnIsEqual(const char* s, size_t slen, const char* name);
bool strnnIsEqualIC(const char* s1, size_t s1len, const char* s2, size_t s2len);
bool strnIsEqualIC(const char* s, size_t slen, const char* name);

class XmlLiteParser
{
public:
  char* m_buffer;
  char* m_bufferEnd;
  const char* m_current;
  int32_t m_line;
  int32_t m_column;
  XObjArray<XmlParserMessage> m_messages;
  bool m_xmlParsingError;

  XmlLiteParser() : m_buffer(NULL), m_bufferEnd(NULL), m_current(NULL), m_line(1), m_column(1), m_xmlParsingError(false) {}
  XmlLiteParser(const XmlLiteParser&) = delete;
  XmlLiteParser& operator=(const XmlLiteParser&) = delete;
  ~XmlLiteParser();

  void init(const char* buf, size_t size);

  const XObjArray<XmlParserMessage>& getMessages() const { return m_messages; }

  XmlParserPosition getPosition() const { XmlParserPosition pos = { m_current, m_line, m_column }; return pos; }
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
    for (;;) {
      char c = *m_current;
      if (c == ' ' || c == '\t' || c == '\r') { ++m_column; ++m_current; }
      else if (c == '\n') { ++m_line; m_column = 1; ++m_current; }
      else return c;
    }
  }
  char moveForwardUntil(char c);
  char moveForwardPastNext(char c);

  char moveBackward();
  char moveBackwardUntil(char c);
  char moveBackwardUntilSignificant();

  void skipHeader();

  bool addError(bool generateErrors, const XString8& warning);
  bool addWarning(bool generateErrors, const XString8& warning);
  bool addXmlError(bool generateErrors, const XString8& warning);

  // Tag level.
  bool getNextTag(const char** tag, size_t* tagLength, bool* isOpeningTag, bool* isClosingTag);
  char getString(const char** string, size_t* length);
  bool getSimpleTag(const char** tag, size_t* tagLength, const char** value, size_t* valueLength,
                    const char* expectedTag, bool generateErrors);
  bool skipUntilClosingTag(const char* tag, size_t tagLength);
  bool skipNextTag();
  bool getSimpleTagValue(const char* tag, size_t tagLength, const char** value, size_t* valueLength,
                         XmlParserPosition* keyPos, bool generateErrors);
  bool getKeyTagValue(const char** value, size_t* valueLength, XmlParserPosition* keyPos, bool generateErrors);
  bool consumeOpeningTag(const char* tag, bool generateErrors);
  bool consumeClosingTag(const char* tag);
  bool nextTagIsOpeningTag(const char* tag);
  bool nextTagIsClosingTag(const char* tag);

private:
  bool addMessage(uint8_t type, const XString8& text);
  // White space after a skipped element's closing tag must lead to a tag.
  bool checkAfterClosingTag(const char* tag, size_t tagLength);
};
