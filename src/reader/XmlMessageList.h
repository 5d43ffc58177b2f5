// The parser's messages as it holds them: each one's text (and places) in
// one block, all of them in one array.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <new>

#include "XmlMessages.h"
#include "XString.h"

class XmlParserMessage
{
  char* m_text;      // from malloc, NUL-terminated; NULL for an empty text
  uint32_t m_length; // bytes before the NUL

public:
  uint8_t type;      // 1 error, 0 warning
  uint8_t hasPlaces; // the text's block holds its places after the NUL (XmlMessagePlaces)
  uint16_t form;     // the MessageId of its row

  // The text is kept byte for byte: a message quoting a byte of the file that
  // is not valid UTF-8 must not be cut short there.
  XmlParserMessage(MessageId id, const XString8& m);
  // A formatted text is taken as it is: the same bytes, without a copy.
  XmlParserMessage(MessageId id, XString8&& m);
  // Takes block (from malloc): the text, its NUL and its places.
  XmlParserMessage(MessageId id, char* block, uint32_t length);
  XmlParserMessage(const XmlParserMessage&) = delete;
  XmlParserMessage& operator=(const XmlParserMessage&) = delete;
  ~XmlParserMessage() { free(m_text); }

  const char* text() const { return m_text != NULL ? m_text : ""; }
  uint32_t length() const { return m_length; }
  // The places recorded after the text; NULL when none were.
  char* places() const { return hasPlaces && m_text != NULL ? m_text + m_length + 1 : NULL; }
  // Hands the text over (from malloc, with its NUL, length bytes before it,
  // and its places when it has them); the message is left empty.
  char* takeText(size_t* length);
};

// The parser's messages, held by value in one block that grows by doubling:
// a message costs its text and one entry, not an object and a pointer to it
// as well. Entries move with the block; a message points at nothing inside
// itself.
class XmlParserMessageList
{
public:
  XmlParserMessageList() : m_data(NULL), m_size(0), m_capacity(0) {}
  XmlParserMessageList(const XmlParserMessageList&) = delete;
  XmlParserMessageList& operator=(const XmlParserMessageList&) = delete;
  ~XmlParserMessageList()
  {
    setEmpty();
    free(m_data);
  }

  size_t size() const { return m_size; }
  XmlParserMessage& operator[](size_t i) { return m_data[i]; }
  const XmlParserMessage& operator[](size_t i) const { return m_data[i]; }

  void add(MessageId id, XString8&& text)
  {
    makeRoom();
    new (&m_data[m_size]) XmlParserMessage(id, static_cast<XString8&&>(text));
    ++m_size;
  }
  void add(MessageId id, char* block, uint32_t length)
  {
    makeRoom();
    new (&m_data[m_size]) XmlParserMessage(id, block, length);
    ++m_size;
  }
  // Drops the messages from index n on.
  void truncate(size_t n)
  {
    for (size_t i = n; i < m_size; ++i) m_data[i].~XmlParserMessage();
    if (n < m_size) m_size = n;
  }
  void setEmpty() { truncate(0); }

private:
  XmlParserMessage* m_data;
  size_t m_size;
  size_t m_capacity;

  void makeRoom()
  {
    if (m_size < m_capacity) return;
    grow();
  }
  void grow();
};
