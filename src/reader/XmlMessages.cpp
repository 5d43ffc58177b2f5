// The parser's messages as data: each recorded as its row and arguments, its
// text made from them when asked, and, when the check asks, the places it is
// about.
#include "XmlMessages.h"

#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

#include <array>
#include <utility>

#include "AppendPrintf.h"
#include "AsciiCase.h"
#include "OutOfMemory.h"
#include "XmlLiteParser.h"

namespace {

// How a conversion of a format takes its argument, and the slots of a record
// it fills.
enum class Conversion : uint8_t
{
  Int,              // %d: one
  Char,             // %c: one
  LongLong,         // %lld: two
  UnsignedLongLong, // %llu: two
  Text,             // %s: a string
  SizedText,        // %.*s: its length (what is printed of it), then a string
  Unknown,
};

constexpr size_t slotsOf(Conversion c)
{
  return c == Conversion::LongLong || c == Conversion::UnsignedLongLong || c == Conversion::SizedText ? 2 : 1;
}

// A row's conversions, in the order of its format, and where each one's
// slots start.
struct RowLayout
{
  uint8_t count;
  Conversion conversions[5];
  uint8_t slots[5];
  uint8_t slotCount;
  // The Path conversion that the format joins to the Key after it with a '/'
  // ("'%s/%.*s"): the path the finding names is the two; noJoin otherwise.
  uint8_t joinedPath;
};
constexpr uint8_t noJoin = 0xFF;

constexpr RowLayout layoutOf(const MessageForm& form)
{
  RowLayout layout = {};
  layout.joinedPath = noJoin;
  const char* f = form.format;
  const char* afterPrevious = NULL;
  for (; *f != 0; ++f) {
    if (*f != '%') continue;
    if (f[1] == '%') {
      ++f;
      continue;
    }
    const char* start = f;
    ++f;
    Conversion c = Conversion::Unknown;
    if (f[0] == '.' && f[1] == '*' && f[2] == 's') c = Conversion::SizedText, f += 2;
    else if (f[0] == 's') c = Conversion::Text;
    else if (f[0] == 'c') c = Conversion::Char;
    else if (f[0] == 'd') c = Conversion::Int;
    else if (f[0] == 'l' && f[1] == 'l' && f[2] == 'd') c = Conversion::LongLong, f += 2;
    else if (f[0] == 'l' && f[1] == 'l' && f[2] == 'u') c = Conversion::UnsignedLongLong, f += 2;
    if (layout.count == 5 || c == Conversion::Unknown) {
      layout.count = 0xFF;
      return layout;
    }
    size_t k = layout.count;
    if (k > 0 && form.roles[k - 1] == MessageRole::Path && form.roles[k] == MessageRole::Key && start == afterPrevious + 1 &&
        *afterPrevious == '/')
      layout.joinedPath = (uint8_t)(k - 1);
    layout.conversions[k] = c;
    layout.slots[k] = layout.slotCount;
    layout.slotCount = (uint8_t)(layout.slotCount + slotsOf(c));
    layout.count = (uint8_t)(k + 1);
    afterPrevious = f + 1;
  }
  return layout;
}

template <size_t... R> constexpr std::array<RowLayout, sizeof...(R)> layoutTable(std::index_sequence<R...>)
{
  return { { layoutOf(messageForms[R])... } };
}
constexpr std::array<RowLayout, messageFormCount> rowLayouts = layoutTable(std::make_index_sequence<messageFormCount>());

constexpr bool layoutsFit()
{
  for (size_t i = 0; i < messageFormCount; ++i) {
    const RowLayout& layout = rowLayouts[i];
    if (layout.count != messageForms[i].roleCount) return false;
    if (layout.slotCount > sizeof(XmlMessageRecord::slots) / sizeof(uint32_t)) return false;
  }
  return true;
}
static_assert(layoutsFit(), "every row's arguments fit a record's slots");

// What the printf engine takes for each conversion, one or two arguments:
// the items of a row's call.
enum class Item : uint8_t { Int, LongLong, UnsignedLongLong, Length, Text, SizedText };

struct RowItems
{
  uint8_t count;
  Item items[10];
  uint8_t slots[10];
};

constexpr RowItems itemsOf(const RowLayout& layout)
{
  RowItems items = {};
  for (size_t k = 0; k < layout.count; ++k) {
    uint8_t slot = layout.slots[k];
    switch (layout.conversions[k]) {
      case Conversion::Int:
      case Conversion::Char: items.items[items.count] = Item::Int, items.slots[items.count++] = slot; break;
      case Conversion::LongLong: items.items[items.count] = Item::LongLong, items.slots[items.count++] = slot; break;
      case Conversion::UnsignedLongLong:
        items.items[items.count] = Item::UnsignedLongLong, items.slots[items.count++] = slot;
        break;
      case Conversion::Text: items.items[items.count] = Item::Text, items.slots[items.count++] = slot; break;
      case Conversion::SizedText:
        items.items[items.count] = Item::Length, items.slots[items.count++] = slot;
        items.items[items.count] = Item::SizedText, items.slots[items.count++] = (uint8_t)(slot + 1);
        break;
      case Conversion::Unknown: break;
    }
  }
  return items;
}

template <size_t... R> constexpr std::array<RowItems, sizeof...(R)> itemTable(std::index_sequence<R...>)
{
  return { { itemsOf(rowLayouts[R])... } };
}
constexpr std::array<RowItems, messageFormCount> rowItems = itemTable(std::make_index_sequence<messageFormCount>());

// A record read back, its strings where they are.
struct Reading
{
  const XmlParserMessageList& list;
  const XmlMessageRecord& record;
  const char* string(size_t slot) const
  {
    uint32_t offset = record.slots[slot];
    if (offset == XmlMessageRecord::nullString) return NULL;
    return (record.inText >> slot) & 1 ? list.text() + offset : list.strings().at(offset);
  }
  int64_t wide(size_t slot) const
  {
    int64_t value;
    memcpy(&value, &record.slots[slot], sizeof value);
    return value;
  }
};

template <Item I> struct ItemValue;
template <> struct ItemValue<Item::Int>
{
  static int get(const Reading& r, size_t slot) { return (int)(int32_t)r.record.slots[slot]; }
};
template <> struct ItemValue<Item::Length>
{
  static int get(const Reading& r, size_t slot) { return (int)r.record.slots[slot]; }
};
template <> struct ItemValue<Item::LongLong>
{
  static long long get(const Reading& r, size_t slot) { return (long long)r.wide(slot); }
};
template <> struct ItemValue<Item::UnsignedLongLong>
{
  static unsigned long long get(const Reading& r, size_t slot) { return (unsigned long long)r.wide(slot); }
};
// A string with its length, which the formatter need not count again.
template <> struct ItemValue<Item::Text>
{
  static KnownText get(const Reading& r, size_t slot)
  {
    uint32_t offset = r.record.slots[slot];
    if (offset == XmlMessageRecord::nullString) return KnownText{ NULL, 0 };
    return KnownText{ r.list.strings().at(offset), r.list.strings().lengthAt(offset) };
  }
};
template <> struct ItemValue<Item::SizedText>
{
  static KnownText get(const Reading& r, size_t slot) { return KnownText{ r.string(slot), r.record.slots[slot - 1] }; }
};

// Row R's format, split for a formatter made for it.
template <size_t R> struct RowFormat
{
  static constexpr PreparedFormat value = prepareFormat(messageForms[R].format);
};

// Row R's text: its format with its arguments, as they were handed over, in
// one call of the formatter.
template <size_t R, size_t... K> void formatItems(const Reading& r, TextSink& sink, std::index_sequence<K...>)
{
  appendFormatted<RowFormat<R>>(sink, ItemValue<rowItems[R].items[K]>::get(r, rowItems[R].slots[K])...);
}
template <size_t R> void formatRow(const Reading& r, TextSink& sink)
{
  formatItems<R>(r, sink, std::make_index_sequence<rowItems[R].count>());
}

typedef void (*RowFormatter)(const Reading& r, TextSink& sink);
template <size_t... R> constexpr std::array<RowFormatter, sizeof...(R)> formatterTable(std::index_sequence<R...>)
{
  return { { &formatRow<R>... } };
}
constexpr std::array<RowFormatter, messageFormCount> rowFormatters =
  formatterTable(std::make_index_sequence<messageFormCount>());

} // namespace

void XmlParserMessageList::appendText(size_t i, TextSink& sink) const
{
  const XmlMessageRecord& record = m_records[i];
  rowFormatters[record.id](Reading{ *this, record }, sink);
}

void XmlParserMessageList::appendText(size_t i, std::string& out) const
{
  TextSink sink(out);
  appendText(i, sink);
}

std::string XmlParserMessageList::text(size_t i) const
{
  std::string out;
  appendText(i, out);
  return out;
}

size_t XmlParserMessageList::arguments(size_t i, XmlMessageArgument* out) const
{
  const XmlMessageRecord& record = m_records[i];
  const MessageForm& form = messageForm((MessageId)record.id);
  const RowLayout& layout = rowLayouts[record.id];
  Reading reading{ *this, record };
  for (size_t k = 0; k < layout.count; ++k) {
    XmlMessageArgument& a = out[k];
    a.role = form.roles[k];
    a.bytes = NULL;
    a.length = 0;
    a.string = XmlMessageRecord::nullString;
    a.number = 0;
    size_t slot = layout.slots[k];
    switch (layout.conversions[k]) {
      case Conversion::Int: a.number = (int32_t)record.slots[slot]; break;
      case Conversion::Char:
        // The engine ends its text at a NUL: what follows is not there.
        if ((unsigned char)record.slots[slot] == 0) return 0;
        a.number = (int32_t)record.slots[slot];
        break;
      case Conversion::LongLong:
      case Conversion::UnsignedLongLong: a.number = reading.wide(slot); break;
      case Conversion::Text:
      case Conversion::SizedText: {
        bool sized = layout.conversions[k] == Conversion::SizedText;
        if (sized) ++slot;
        a.bytes = reading.string(slot);
        if (a.bytes == NULL) break;
        a.length = sized ? record.slots[slot - 1] : m_strings.lengthAt(record.slots[slot]);
        if (((record.inText >> slot) & 1) == 0) a.string = record.slots[slot];
        break;
      }
      case Conversion::Unknown: break;
    }
  }
  return layout.count;
}

size_t messageJoinedPath(MessageId id) { return rowLayouts[(size_t)id].joinedPath; }

void XmlParserMessageList::copyMessage(const XmlParserMessageList& from, size_t i)
{
  const XmlMessageRecord& source = from.m_records[i];
  if (from.hasPlaces()) keepPlaces();
  XmlMessageRecord& record = append((MessageId)source.id);
  uint32_t mark = record.stringsMark;
  record = source;
  record.stringsMark = mark;
  record.inText = 0;
  const RowLayout& layout = rowLayouts[source.id];
  Reading reading{ from, source };
  for (size_t k = 0; k < layout.count; ++k) {
    size_t slot = layout.slots[k];
    if (layout.conversions[k] == Conversion::SizedText) ++slot;
    else if (layout.conversions[k] != Conversion::Text) continue;
    const char* s = reading.string(slot);
    if (s == NULL) continue;
    size_t n = layout.conversions[k] == Conversion::Text ? strlen(s) : source.slots[slot - 1];
    record.slots[slot] = m_strings.add(s, n);
  }
  if (from.hasPlaces()) *places(size() - 1) = *from.places(i);
}

void XmlParserMessageList::addOther(const char* text, size_t length)
{
  XmlMessageRecord& record = append(MessageId::Other);
  record.slots[0] = m_strings.add(text, length);
}

namespace {

// Row R's arguments into its record, each where its conversion goes: a
// packer made for the row, without a look at its layout.
struct Packing
{
  XmlParserMessageList& list;
  XmlMessageRecord& record;
  const XmlMessageValue* values;
};

template <Conversion C> struct Pack;
template <> struct Pack<Conversion::Int>
{
  static void at(Packing& p, size_t slot, size_t value) { p.record.slots[slot] = (uint32_t)(int32_t)p.values[value].number; }
};
template <> struct Pack<Conversion::Char> : Pack<Conversion::Int>
{
};
template <> struct Pack<Conversion::LongLong>
{
  static void at(Packing& p, size_t slot, size_t value)
  {
    memcpy(&p.record.slots[slot], &p.values[value].number, sizeof(int64_t));
  }
};
template <> struct Pack<Conversion::UnsignedLongLong> : Pack<Conversion::LongLong>
{
};
template <> struct Pack<Conversion::Text>
{
  // Copied: paths and values are made for the message and go after it.
  static void at(Packing& p, size_t slot, size_t value)
  {
    const char* s = p.values[value].text;
    p.record.slots[slot] = s == NULL ? XmlMessageRecord::nullString : p.list.strings().add(s);
  }
};
template <> struct Pack<Conversion::SizedText>
{
  static void at(Packing& p, size_t slot, size_t value)
  {
    int precision = (int)p.values[value].number;
    const char* s = p.values[value + 1].text;
    if (s == NULL) {
      p.record.slots[slot + 1] = XmlMessageRecord::nullString;
      return;
    }
    // What the engine prints of it: up to its length or a NUL.
    size_t n = precision < 0 ? strlen(s) : strnlen(s, (size_t)precision);
    p.record.slots[slot] = (uint32_t)n;
    // Keys and tags are bytes of the text, which stays as long as the
    // messages do: told by their offset, not copied.
    if (p.list.inText(s)) {
      p.record.slots[slot + 1] = (uint32_t)(s - p.list.text());
      p.record.inText = (uint8_t)(p.record.inText | (1u << (slot + 1)));
      p.list.noteTextReferred();
    } else {
      p.record.slots[slot + 1] = p.list.strings().add(s, n);
    }
  }
};
template <> struct Pack<Conversion::Unknown>
{
  static void at(Packing&, size_t, size_t) {}
};

// The value each conversion of a layout takes first.
constexpr size_t valueIndex(const RowLayout& layout, size_t k)
{
  size_t index = 0;
  for (size_t i = 0; i < k; ++i) index += layout.conversions[i] == Conversion::SizedText ? 2 : 1;
  return index;
}

template <size_t R, size_t... K> void packItems(Packing& p, std::index_sequence<K...>)
{
  (Pack<rowLayouts[R].conversions[K]>::at(p, rowLayouts[R].slots[K], valueIndex(rowLayouts[R], K)), ...);
}
template <size_t R> void packRow(Packing& p) { packItems<R>(p, std::make_index_sequence<rowLayouts[R].count>()); }

typedef void (*RowPacker)(Packing& p);
template <size_t... R> constexpr std::array<RowPacker, sizeof...(R)> packerTable(std::index_sequence<R...>)
{
  return { { &packRow<R>... } };
}
constexpr std::array<RowPacker, messageFormCount> rowPackers = packerTable(std::make_index_sequence<messageFormCount>());

} // namespace

void XmlLiteParser::recordMessage(MessageId id, const char* about, size_t aboutLength, ...)
{
  // The values the calls hand over, read as the row's format takes them.
  const RowLayout& layout = rowLayouts[(size_t)id];
  XmlMessageValue values[10] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
  size_t n = 0;
  va_list va;
  va_start(va, aboutLength);
  for (size_t k = 0; k < layout.count; ++k) {
    switch (layout.conversions[k]) {
      case Conversion::Int:
      case Conversion::Char: values[n++] = XmlMessageValue(va_arg(va, int)); break;
      case Conversion::LongLong: values[n++] = XmlMessageValue(va_arg(va, long long)); break;
      case Conversion::UnsignedLongLong: values[n++] = XmlMessageValue(va_arg(va, unsigned long long)); break;
      case Conversion::Text: values[n++] = XmlMessageValue(va_arg(va, const char*)); break;
      case Conversion::SizedText:
        values[n++] = XmlMessageValue(va_arg(va, int));
        values[n++] = XmlMessageValue(va_arg(va, const char*));
        break;
      case Conversion::Unknown: break;
    }
  }
  va_end(va);
  recordValues(id, about, aboutLength, values);
}

void XmlLiteParser::recordValues(MessageId id, const char* about, size_t aboutLength, const XmlMessageValue* values)
{
  const MessageForm& form = messageForm(id);
  if (form.kind == MessageKind::Markup) m_xmlParsingError = true;
  Packing packing{ m_messages, m_messages.append(id), values };
  rowPackers[(size_t)id](packing);
  if (!m_recordPlaces) return;

  XmlMessagePlaces& places = *m_messages.places(m_messages.size() - 1);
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
  if (pending) {
    if (m_pendingCount == m_pendingCapacity) {
      size_t capacity = m_pendingCapacity < 16 ? 16 : 2 * m_pendingCapacity;
      uint32_t* grown = (uint32_t*)realloc(m_pending, capacity * sizeof *grown);
      if (grown == NULL) outOfMemory();
      m_pending = grown;
      m_pendingCapacity = capacity;
    }
    m_pending[m_pendingCount++] = (uint32_t)(m_messages.size() - 1);
  }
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
    XmlMessagePlaces* places = m_messages.places(index);
    if (places != NULL) places->rangeEnd = offset;
  }
}

void XmlLiteParser::dropPendingFrom(size_t count)
{
  while (m_pendingCount > 0 && m_pending[m_pendingCount - 1] >= count) --m_pendingCount;
}
