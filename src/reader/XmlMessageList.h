// The parser's messages as it records them: each one its row and the
// arguments its format takes, as data, in a record of 32 bytes; the strings
// they name either bytes of the checked text or copied once into one store of
// strings. A message's text is made only when it is written, from its row's
// format, by the printf engine that always made it.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "XmlMessages.h"

class TextSink;

// A message as recorded: its row, and the arguments in the order its format
// takes them, each in the slots its conversion needs (%d and %c one, %lld and
// %llu two, %s a string, %.*s its length then its string). A string is an
// offset into the checked text (its bit in inText set) or into the list's
// strings; nullString for a NULL pointer.
struct XmlMessageRecord
{
  static constexpr uint32_t nullString = UINT32_MAX;
  uint16_t id;
  uint8_t inText;
  uint8_t reserved;
  uint32_t stringsMark; // the strings' size before this message added its own
  uint32_t slots[6];
};
static_assert(sizeof(XmlMessageRecord) == 32, "a message takes 32 bytes");

// An argument as a call hands it over, a number or a text's pointer.
struct XmlMessageValue
{
  union
  {
    int64_t number;
    const char* text;
  };
  XmlMessageValue(int v) : number(v) {}
  XmlMessageValue(char v) : number(v) {}
  XmlMessageValue(long long v) : number(v) {}
  XmlMessageValue(unsigned long long v) : number((int64_t)v) {}
  XmlMessageValue(const char* v) : text(v) {}
};

// Blocks of up to 2048 elements (the first grows up to that): elements are
// told by their index, so a block never moves once full and the list grows
// without copying what it holds.
template <typename T> class XmlMessageBlocks
{
public:
  XmlMessageBlocks() = default;
  XmlMessageBlocks(const XmlMessageBlocks&) = delete;
  XmlMessageBlocks& operator=(const XmlMessageBlocks&) = delete;
  XmlMessageBlocks(XmlMessageBlocks&& other) noexcept { *this = static_cast<XmlMessageBlocks&&>(other); }
  XmlMessageBlocks& operator=(XmlMessageBlocks&& other) noexcept;
  ~XmlMessageBlocks() { clear(); }

  static constexpr size_t blockBits = 11;
  static constexpr size_t blockSize = (size_t)1 << blockBits;
  size_t size() const { return m_size; }
  T& operator[](size_t i) { return m_blocks[i >> blockBits][i & (blockSize - 1)]; }
  const T& operator[](size_t i) const { return m_blocks[i >> blockBits][i & (blockSize - 1)]; }
  T& append()
  {
    if (m_size == m_capacity) grow();
    return (*this)[m_size++];
  }
  // Keeps the first n; the blocks after theirs go.
  void truncate(size_t n);
  void clear();

private:
  void grow();
  T** m_blocks = NULL;
  size_t m_blockCount = 0;
  size_t m_size = 0;
  size_t m_capacity = 0;
};

// The strings the messages copied, each with its length before it and a NUL
// after it, told by an offset: 64 KiB pieces, a longer string a piece of its
// own, none ever moved.
class XmlMessageStrings
{
public:
  XmlMessageStrings() = default;
  XmlMessageStrings(const XmlMessageStrings&) = delete;
  XmlMessageStrings& operator=(const XmlMessageStrings&) = delete;
  XmlMessageStrings(XmlMessageStrings&& other) noexcept { *this = static_cast<XmlMessageStrings&&>(other); }
  XmlMessageStrings& operator=(XmlMessageStrings&& other) noexcept;
  ~XmlMessageStrings() { clear(); }

  // The offset of a copy of s[0..n); the last string added when it has
  // those bytes (a dictionary's messages name its path over and over).
  // The same of a string to its NUL.
  uint32_t add(const char* s)
  {
    // The last string's bytes and its NUL: the same string, measured by the comparison.
    if (m_last != XmlMessageRecord::nullString && strncmp(at(m_last), s, m_lastLength + 1) == 0) return m_last;
    return addCopy(s, strlen(s));
  }
  uint32_t add(const char* s, size_t n)
  {
    if (m_last != XmlMessageRecord::nullString && n == m_lastLength && sameBytes(at(m_last), s, n)) return m_last;
    return addCopy(s, n);
  }
  const char* at(uint32_t offset) const { return m_pieces[offset >> pieceBits].bytes + (offset & pieceMask); }
  uint32_t lengthAt(uint32_t offset) const
  {
    uint32_t length;
    memcpy(&length, at(offset) - sizeof length, sizeof length);
    return length;
  }
  // Where the next string goes: a mark to roll back to.
  uint32_t mark() const { return m_next; }
  void rollBack(uint32_t mark);
  void clear();

private:
  static constexpr uint32_t pieceBits = 16;
  static constexpr uint32_t pieceSize = (uint32_t)1 << pieceBits;
  static constexpr uint32_t pieceMask = pieceSize - 1;
  struct Piece
  {
    char* bytes;       // the byte at offset (index << pieceBits)
    uint32_t capacity; // bytes of the piece strings may still be put in; 0 within a long string's
    bool owned;        // the first piece of an allocation, which it frees
  };
  uint32_t addCopy(const char* s, size_t n);
  uint32_t startPiece(size_t need);
  // A path of a few words is compared by words that may overlap.
  static bool sameBytes(const char* a, const char* b, size_t n)
  {
    if (n > 16 || n < 4) return memcmp(a, b, n) == 0;
    if (n >= 8) {
      uint64_t x, y, u, v;
      memcpy(&x, a, 8), memcpy(&y, b, 8), memcpy(&u, a + n - 8, 8), memcpy(&v, b + n - 8, 8);
      return x == y && u == v;
    }
    uint32_t x, y, u, v;
    memcpy(&x, a, 4), memcpy(&y, b, 4), memcpy(&u, a + n - 4, 4), memcpy(&v, b + n - 4, 4);
    return x == y && u == v;
  }
  Piece* m_pieces = NULL;
  uint32_t m_pieceCount = 0;
  uint32_t m_pieceRoom = 0;
  uint32_t m_next = 0;  // the offset of the next string
  uint32_t m_limit = 0; // the end of the room at m_next
  uint32_t m_last = XmlMessageRecord::nullString;
  size_t m_lastLength = 0;
};

// One argument of a message, read back: its bytes for a string (up to where
// the format stops printing it), its value for a number or a character.
struct XmlMessageArgument
{
  MessageRole role;
  const char* bytes; // NULL for a number, a character, or a NULL string
  uint32_t length;
  uint32_t string; // where the list keeps the bytes: an offset of strings(); nullString in the text
  int64_t number;  // for %d, %c, %lld and %llu (a %llu's bits as they are)
};

// A message as tests and tools look at it: its row, severity and text.
struct XmlParserMessageView
{
  uint16_t form;
  uint8_t type; // 1 error, 0 warning
  std::string made;
  const std::string& text() const { return made; }
};

// The Path argument that a row's format joins to the Key after it with a '/'
// ("'%s/%.*s"), whose path is then the two; noJoinedPath for the others.
constexpr size_t noJoinedPath = 0xFF;
size_t messageJoinedPath(MessageId id);

class XmlParserMessageList
{
public:
  XmlParserMessageList() = default;
  XmlParserMessageList(const XmlParserMessageList&) = delete;
  XmlParserMessageList& operator=(const XmlParserMessageList&) = delete;
  XmlParserMessageList(XmlParserMessageList&& other) noexcept { *this = static_cast<XmlParserMessageList&&>(other); }
  XmlParserMessageList& operator=(XmlParserMessageList&& other) noexcept;
  ~XmlParserMessageList();

  size_t size() const { return m_records.size(); }
  MessageId id(size_t i) const { return (MessageId)m_records[i].id; }
  MessageSeverity severity(size_t i) const { return messageForm(id(i)).severity; }
  // Byte for byte what S8Printf(format, the arguments) gives.
  void appendText(size_t i, std::string& out) const;
  void appendText(size_t i, TextSink& sink) const;
  std::string text(size_t i) const;
  // The arguments in the order of the format, with their roles; none for a
  // text that a NUL byte (a %c of it) cuts short, whose spans a reader of
  // the text could not tell. out holds at least 5.
  size_t arguments(size_t i, XmlMessageArgument* out) const;
  XmlParserMessageView operator[](size_t i) const { return { m_records[i].id, (uint8_t)severity(i), text(i) }; }

  // The byte ranges each message is about, when they were recorded.
  bool hasPlaces() const { return m_recordPlaces; }
  const XmlMessagePlaces* places(size_t i) const { return m_recordPlaces ? &m_places[i] : NULL; }
  XmlMessagePlaces* places(size_t i) { return m_recordPlaces ? &m_places[i] : NULL; }
  // Places from now on, none (no offsets) for the messages before.
  void keepPlaces();

  // What the parser records with. Places are kept from the first message on
  // when asked for before it.
  void recordPlaces(bool record) { m_recordPlaces = record; }
  XmlMessageRecord& append(MessageId id)
  {
    uint32_t mark = m_strings.mark();
    XmlMessageRecord& record = m_records.append();
    record = XmlMessageRecord{ (uint16_t)id, 0, 0, mark, { 0, 0, 0, 0, 0, 0 } };
    if (m_recordPlaces) appendPlaces();
    return record;
  }
  XmlMessageStrings& strings() { return m_strings; }
  const XmlMessageStrings& strings() const { return m_strings; }
  // Drops the messages from index n on, and the strings they added.
  void truncate(size_t n);
  void setEmpty();

  // The checked text that the strings in it point into: the parser's while
  // it reads, the list's own once handed over with it (from malloc, freed
  // here).
  void referTo(const char* text, size_t size);
  void ownText(char* text, size_t size);
  bool textOwned() const { return m_textOwned; }
  const char* text() const { return m_text; }
  size_t textSize() const { return m_textSize; }
  bool inText(const char* p) const { return p >= m_text && p <= m_text + m_textSize && m_text != NULL; }
  // Whether a message points into the text: a list whose messages do not
  // can let it go.
  bool refersToText() const { return m_refersToText; }
  void noteTextReferred() { m_refersToText = true; }
  // Lets the text go; the messages must not point into it.
  void releaseText();

  // Adds a copy of message i of from with its strings copied here (none in
  // the text), its places with it: for a message that is then changed alone.
  void copyMessage(const XmlParserMessageList& from, size_t i);
  // Adds a message of row Other whose text is text, with the places given.
  void addOther(const char* text, size_t length);

private:
  void appendPlaces();
  XmlMessageBlocks<XmlMessageRecord> m_records;
  XmlMessageBlocks<XmlMessagePlaces> m_places;
  XmlMessageStrings m_strings;
  bool m_recordPlaces = false;
  bool m_refersToText = false;
  bool m_textOwned = false;
  const char* m_text = NULL;
  size_t m_textSize = 0;
};
