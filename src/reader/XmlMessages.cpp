// The parser's message store: each message formatted from its row, and,
// when the check asks, the places it is about recorded after its text.
#include "XmlMessages.h"

#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

#include "AsciiCase.h"
#include "OutOfMemory.h"
#include "XmlLiteParser.h"

namespace {
// A string whose buffer can be let go: how a message keeps a text without
// the string around it. Its allocations are the string's own, so running out
// of memory is reported as for any string.
class MessageText : public XString8
{
public:
  char* release(uint32_t* length)
  {
    if (m_allocatedSize == 0) {
      *length = 0;
      return NULL;
    }
    char* text = m_buffer;
    m_buffer = NULL;
    m_data = emptyText;
    m_allocatedSize = 0;
    // Printed with %s: up to a NUL. No text reaches 4 GiB from a file of at
    // most 2 GiB.
    *length = (uint32_t)strlen(text);
    return text;
  }
};
} // namespace

// Out of line: inlined into a string just made, the copy draws a false
// overlap warning from g++.
static __attribute__((noinline)) void copyText(XString8& to, const XString8& from)
{
  to.appendRaw(from.c_str(), from.sizeInNativeChars());
}

XmlParserMessage::XmlParserMessage(MessageId id, const XString8& m)
  : type((uint8_t)messageForm(id).severity), hasPlaces(0), form((uint16_t)id)
{
  MessageText text;
  copyText(text, m);
  m_text = text.release(&m_length);
}

XmlParserMessage::XmlParserMessage(MessageId id, XString8&& m)
  : type((uint8_t)messageForm(id).severity), hasPlaces(0), form((uint16_t)id)
{
  MessageText text;
  if (m.allocatedSize() > 0) text.swap(m);
  else copyText(text, m);
  m_text = text.release(&m_length);
}

XmlParserMessage::XmlParserMessage(MessageId id, char* block, uint32_t length)
  : m_text(block), m_length(length), type((uint8_t)messageForm(id).severity), hasPlaces(1), form((uint16_t)id)
{
}

char* XmlParserMessage::takeText(size_t* length)
{
  char* text = m_text;
  *length = m_length;
  m_text = NULL;
  m_length = 0;
  if (text == NULL) {
    text = (char*)malloc(1);
    if (text == NULL) outOfMemory();
    text[0] = 0;
  }
  return text;
}

// Sized as the owning arrays are, and failing as they do: the message names
// the array's growth, the sizes in entries and the block's bytes.
void XmlParserMessageList::grow()
{
  const size_t growBy = 8;
  size_t newCapacity = m_size + 1 + growBy + 1;
  if (newCapacity < m_capacity * 2) newCapacity = m_capacity * 2;
  void* p = realloc((void*)m_data, newCapacity * sizeof(XmlParserMessage));
  if (p == NULL) {
    panic("XObjArrayNC<TYPE>::CheckSize(nNewSize=%zu, nGrowBy=%zu) : Xrealloc(%zu, %zu, %lu) returned NULL. System halted\n",
          newCapacity, growBy, m_capacity, newCapacity * sizeof(XmlParserMessage), 0ul);
  }
  m_data = (XmlParserMessage*)p;
  m_capacity = newCapacity;
}

XmlMessagePlaces readMessagePlaces(const char* places)
{
  XmlMessagePlaces value;
  memcpy(&value, places, sizeof value);
  return value;
}

void writeMessagePlaces(char* places, const XmlMessagePlaces& value) { memcpy(places, &value, sizeof value); }

// The next conversion of a format from *f on: the bytes of text before it
// are added to *literal ("%%" is one); returns its directive ("d", ".*s",
// "llu"...) and moves *f past it, or NULL at the format's end.
static const char* nextConversion(const char** f, size_t* literal)
{
  const char* p = *f;
  for (; *p != 0; ++p, ++*literal) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      ++p;
      continue;
    }
    const char* directive = p + 1;
    const char* q = directive;
    if (q[0] == '.' && q[1] == '*') q += 2;
    while (*q == 'l') ++q;
    *f = q + 1;
    return directive;
  }
  *f = p;
  return NULL;
}

static bool isNumber(const char* conversion) { return *conversion == 'd' || (conversion[0] == 'l' && conversion[1] == 'l'); }

size_t messagePlacesSize(const char* places)
{
  // The count of conversions (0xFF: none told) and of numbers, then theirs.
  unsigned char count = (unsigned char)places[sizeof(XmlMessagePlaces)];
  unsigned char numbers = (unsigned char)places[sizeof(XmlMessagePlaces) + 1];
  if (count == 0xFF) count = 0;
  return sizeof(XmlMessagePlaces) + 2 + 4 * (size_t)count + 8 * (size_t)numbers;
}

size_t readMessageArguments(MessageId id, const char* places, XmlMessageArgument* out)
{
  const MessageForm& form = messageForm(id);
  const char* p = places + sizeof(XmlMessagePlaces);
  unsigned char count = (unsigned char)p[0];
  if (count == 0xFF || count != form.roleCount) return 0;
  const char* lengths = p + 2;
  const char* numbers = lengths + 4 * (size_t)count;
  size_t literal = 0, k = 0;
  uint32_t lengthsBefore = 0;
  const char* f = form.format;
  for (const char* directive; (directive = nextConversion(&f, &literal)) != NULL; ++k) {
    XmlMessageArgument& argument = out[k];
    argument.role = form.roles[k];
    argument.begin = (uint32_t)literal + lengthsBefore;
    memcpy(&argument.length, lengths + 4 * k, 4);
    argument.number = 0;
    if (isNumber(directive[0] == '.' ? directive + 2 : directive)) {
      memcpy(&argument.number, numbers, 8);
      numbers += 8;
    }
    lengthsBefore += argument.length;
  }
  return k;
}

static uint32_t lengthOf(const XString8& piece) { return (uint32_t)piece.sizeInNativeChars(); }

void XmlLiteParser::recordMessage(MessageId id, const char* about, size_t aboutLength, ...)
{
  const MessageForm& form = messageForm(id);
  if (form.kind == MessageKind::Markup) m_xmlParsingError = true;
  va_list va;
  va_start(va, aboutLength);
  if (!m_recordPlaces) {
    m_messages.add(id, vS8Printf(form.format, va));
    va_end(va);
    return;
  }
  va_list pieces;
  va_copy(pieces, va);
  // The text as a whole, as without places; then each conversion alone, for
  // its length.
  XString8 text = vS8Printf(form.format, va);
  va_end(va);
  uint32_t lengths[5];
  int64_t numbers[5];
  size_t count = 0, numberCount = 0, literal = 0, sum = 0;
  bool told = true;
  const char* f = form.format;
  for (const char* directive; told && (directive = nextConversion(&f, &literal)) != NULL;) {
    // Measured on the temporary itself: copying a string re-reads it as UTF-8.
    uint32_t piece;
    if (strncmp(directive, ".*s", 3) == 0) {
      int n = va_arg(pieces, int);
      const char* s = va_arg(pieces, const char*);
      piece = lengthOf(S8Printf("%.*s", n, s));
    } else if (directive[0] == 's') {
      const char* s = va_arg(pieces, const char*);
      piece = lengthOf(S8Printf("%s", s));
    } else if (directive[0] == 'd') {
      int v = va_arg(pieces, int);
      piece = lengthOf(S8Printf("%d", v));
      numbers[numberCount++] = v;
    } else if (directive[0] == 'c') {
      int v = va_arg(pieces, int);
      piece = lengthOf(S8Printf("%c", v));
    } else if (strncmp(directive, "lld", 3) == 0) {
      long long v = va_arg(pieces, long long);
      piece = lengthOf(S8Printf("%lld", v));
      numbers[numberCount++] = v;
    } else if (strncmp(directive, "llu", 3) == 0) {
      unsigned long long v = va_arg(pieces, unsigned long long);
      piece = lengthOf(S8Printf("%llu", v));
      numbers[numberCount++] = (int64_t)v;
    } else {
      told = false;
      break;
    }
    if (count == 5) {
      told = false;
      break;
    }
    lengths[count++] = piece;
    sum += piece;
  }
  va_end(pieces);
  // A text cut short at a NUL byte has no spans to tell.
  if (literal + sum != text.sizeInNativeChars()) told = false;

  XmlMessagePlaces places = { XmlMessagePlaces::noOffset, XmlMessagePlaces::noOffset, XmlMessagePlaces::noOffset,
                              XmlMessagePlaces::noOffset };
  bool pending = false;
  if (form.kind == MessageKind::Markup) {
    places.rangeBegin = places.rangeEnd = (uint32_t)(m_current - m_buffer);
  } else {
    if (m_entry.keyBegin != NULL) {
      places.keyBegin = (uint32_t)(m_entry.keyBegin - m_buffer);
      places.keyEnd = (uint32_t)(m_entry.keyEnd - m_buffer);
    }
    if (about != NULL) {
      places.rangeBegin = (uint32_t)(about - m_buffer);
      places.rangeEnd = places.rangeBegin + (uint32_t)aboutLength;
    } else if (m_entry.valueBegin != NULL) {
      places.rangeBegin = (uint32_t)(m_entry.valueBegin - m_buffer);
      if (m_entry.valueEnd != NULL) places.rangeEnd = (uint32_t)(m_entry.valueEnd - m_buffer);
      else pending = true;
    }
  }

  size_t length = text.sizeInNativeChars();
  if (!told) count = 0, numberCount = 0;
  size_t size = length + 1 + sizeof places + 2 + 4 * count + 8 * numberCount;
  char* block = (char*)malloc(size);
  if (block == NULL) outOfMemory();
  memcpy(block, text.c_str(), length + 1);
  char* p = block + length + 1;
  writeMessagePlaces(p, places);
  p += sizeof places;
  *p++ = told ? (char)count : (char)0xFF;
  *p++ = (char)numberCount;
  memcpy(p, lengths, 4 * count);
  p += 4 * count;
  memcpy(p, numbers, 8 * numberCount);
  if (pending) {
    if (m_pendingCount == m_pendingCapacity) {
      size_t capacity = m_pendingCapacity < 16 ? 16 : 2 * m_pendingCapacity;
      uint32_t* grown = (uint32_t*)realloc(m_pending, capacity * sizeof *grown);
      if (grown == NULL) outOfMemory();
      m_pending = grown;
      m_pendingCapacity = capacity;
    }
    m_pending[m_pendingCount++] = (uint32_t)m_messages.size();
  }
  m_messages.add(id, block, (uint32_t)length);
}

// The end of the element that starts at p, found by its closing tag: for a
// value the reading refused without moving. p itself when no element starts
// there; the opening tag alone when no closing tag follows.
static const char* elementEnd(const char* p, const char* textEnd)
{
  if (p >= textEnd || p[0] != '<' || p[1] == '/') return p;
  const char* close = (const char*)memchr(p, '>', (size_t)(textEnd - p));
  if (close == NULL) return p;
  if (close[-1] == '/') return close + 1;
  const char* name = p + 1;
  const char* nameEnd = name;
  while (nameEnd < close && !isXmlSpace(*nameEnd) && *nameEnd != '/') ++nameEnd;
  size_t length = (size_t)(nameEnd - name);
  for (const char* q = close + 1; (q = (const char*)memchr(q, '<', (size_t)(textEnd - q))) != NULL; ++q) {
    if (q[1] == '/' && (size_t)(textEnd - q) >= length + 3 && memcmp(q + 2, name, length) == 0 && q[2 + length] == '>')
      return q + length + 3;
  }
  return close + 1;
}

void XmlLiteParser::settleEntryValue()
{
  // The reading moved past the white space after the element.
  const char* end = m_current;
  if (end < m_entry.valueBegin) end = m_entry.valueBegin;
  while (end > m_entry.valueBegin && isXmlSpace(end[-1])) --end;
  if (end == m_entry.valueBegin) end = elementEnd(end, m_bufferEnd);
  m_entry.valueEnd = end;
  uint32_t offset = (uint32_t)(end - m_buffer);
  while (m_pendingCount > m_entry.pendingFrom) {
    uint32_t index = m_pending[--m_pendingCount];
    char* places = m_messages[index].places();
    if (places == NULL) continue;
    XmlMessagePlaces value = readMessagePlaces(places);
    value.rangeEnd = offset;
    writeMessagePlaces(places, value);
  }
}

void XmlLiteParser::dropPendingFrom(size_t count)
{
  while (m_pendingCount > 0 && m_pending[m_pendingCount - 1] >= count) --m_pendingCount;
}
