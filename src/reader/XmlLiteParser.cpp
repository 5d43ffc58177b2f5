// The reader's start and end: the text copied or taken over, the prologue
// skipped; the reading itself is in the files the header names.
#include "XmlLiteParser.h"

#include <stdlib.h>
#include <string.h>

#include "panic.h"

XmlLiteParser::~XmlLiteParser()
{
  free(m_pending);
}

void XmlLiteParser::init(const char* buf, size_t size)
{
  if (!tryInit(buf, size)) panic("XmlLiteParser::init(%zu) : malloc returned NULL. System halted\n", size);
}

bool XmlLiteParser::tryInit(const char* buf, size_t size)
{
  // Room for the text, its NUL and textPadding zero bytes, the layout adopt takes; on failure the
  // old text and messages stay as they were.
  char* copy = (char*)malloc(size + 1 + textPadding);
  if (copy == NULL) return false;
  if (size > 0) memcpy(copy, buf, size);
  memset(copy + size, 0, 1 + textPadding);
  adopt(copy, size);
  return true;
}

void XmlLiteParser::adopt(char* buffer, size_t size)
{
  setText(buffer, size);
  m_messages.setEmpty();
  m_messages.referTo(buffer, size);
  m_messages.recordPlaces(m_recordPlaces);
  // A slash left from the previous text could equal an address in this buffer and pass for a tag
  // just read.
  m_selfClosingSlash = NULL;
}

XmlParserMessageList XmlLiteParser::takeMessages()
{
  XmlParserMessageList taken(static_cast<XmlParserMessageList&&>(m_messages));
  // Taken before giveUpText, which leaves the cursor without a text.
  size_t size = (size_t)(m_bufferEnd - m_buffer);
  taken.ownText(giveUpText(), size);
  // These indexes point into the list just handed over.
  m_pendingCount = 0;
  return taken;
}

void XmlLiteParser::skipHeader()
{
  // Without the declaration nothing is skipped, not even a <plist> tag; with all three, the cursor
  // ends at what <plist> holds.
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
