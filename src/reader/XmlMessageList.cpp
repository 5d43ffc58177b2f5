// Where the parser's messages are kept: their records and places in blocks,
// the strings they copied in pieces, the text they point into.
#include "XmlMessageList.h"

#include <stdlib.h>
#include <string.h>

#include "OutOfMemory.h"

template <typename T> XmlMessageBlocks<T>& XmlMessageBlocks<T>::operator=(XmlMessageBlocks&& other) noexcept
{
  if (this == &other) return *this;
  clear();
  m_blocks = other.m_blocks;
  m_blockCount = other.m_blockCount;
  m_size = other.m_size;
  m_capacity = other.m_capacity;
  other.m_blocks = NULL;
  other.m_blockCount = other.m_size = other.m_capacity = 0;
  return *this;
}

template <typename T> void XmlMessageBlocks<T>::grow()
{
  // The first block doubles from a few elements, so that a check of few
  // messages takes little; every other block is whole from the start.
  if (m_blockCount == 1 && m_capacity < blockSize) {
    size_t capacity = m_capacity * 2;
    T* grown = (T*)realloc(m_blocks[0], capacity * sizeof(T));
    if (grown == NULL) outOfMemory();
    m_blocks[0] = grown;
    m_capacity = capacity;
    return;
  }
  // The table of blocks doubles with them (a power of two, once it exists).
  if ((m_blockCount & (m_blockCount - 1)) == 0) {
    size_t room = m_blockCount == 0 ? 1 : m_blockCount * 2;
    T** table = (T**)realloc(m_blocks, room * sizeof(T*));
    if (table == NULL) outOfMemory();
    m_blocks = table;
  }
  size_t capacity = m_blockCount == 0 ? 16 : blockSize;
  T* block = (T*)malloc(capacity * sizeof(T));
  if (block == NULL) outOfMemory();
  m_blocks[m_blockCount++] = block;
  m_capacity += capacity;
}

template <typename T> void XmlMessageBlocks<T>::truncate(size_t n)
{
  // The blocks stay: a check that tries a value one way, drops what it said
  // and tries another would otherwise allocate and free a block each time.
  if (n < m_size) m_size = n;
}

template <typename T> void XmlMessageBlocks<T>::clear()
{
  for (size_t i = 0; i < m_blockCount; ++i) free(m_blocks[i]);
  free(m_blocks);
  m_blocks = NULL;
  m_blockCount = m_size = m_capacity = 0;
}

template class XmlMessageBlocks<XmlMessageRecord>;
template class XmlMessageBlocks<XmlMessagePlaces>;

XmlMessageStrings& XmlMessageStrings::operator=(XmlMessageStrings&& other) noexcept
{
  if (this == &other) return *this;
  clear();
  m_pieces = other.m_pieces;
  m_pieceCount = other.m_pieceCount;
  m_pieceRoom = other.m_pieceRoom;
  m_next = other.m_next;
  m_limit = other.m_limit;
  m_last = other.m_last;
  m_lastLength = other.m_lastLength;
  other.m_pieces = NULL;
  other.m_pieceCount = other.m_pieceRoom = other.m_next = other.m_limit = 0;
  other.m_last = XmlMessageRecord::nullString;
  other.m_lastLength = 0;
  return *this;
}

uint32_t XmlMessageStrings::addCopy(const char* s, size_t n)
{
  // A string of 4 GiB is more than any check makes.
  if (n >= UINT32_MAX - 5) outOfMemory();
  size_t need = n + 5;
  if (need > (size_t)(m_limit - m_next)) m_next = startPiece(need);
  char* p = m_pieces[m_next >> pieceBits].bytes + (m_next & pieceMask);
  uint32_t length = (uint32_t)n;
  memcpy(p, &length, sizeof length);
  memcpy(p + 4, s, n);
  p[4 + n] = 0;
  m_last = m_next + 4;
  m_lastLength = n;
  m_next += (uint32_t)need;
  return m_last;
}

// Room for need bytes: the first piece grown while it is the only one and
// small, else a new piece (a long string's own, over as many offsets as it
// takes). Returns where the string goes.
uint32_t XmlMessageStrings::startPiece(size_t need)
{
  if (m_pieceCount == 1 && m_pieces[0].capacity > 0 && m_pieces[0].capacity < pieceSize && m_next + need <= pieceSize) {
    size_t capacity = (size_t)m_pieces[0].capacity * 2;
    if (capacity < m_next + need) capacity = m_next + need;
    if (capacity > pieceSize) capacity = pieceSize;
    char* grown = (char*)realloc(m_pieces[0].bytes, capacity);
    if (grown == NULL) outOfMemory();
    m_pieces[0].bytes = grown;
    m_pieces[0].capacity = (uint32_t)capacity;
    m_limit = (uint32_t)capacity;
    return m_next;
  }
  size_t slots = need <= pieceSize ? 1 : (need + pieceMask) >> pieceBits;
  uint64_t start = (uint64_t)m_pieceCount << pieceBits;
  // Offsets are 32 bits: more strings than that is more than any check needs.
  if (start + (uint64_t)slots * pieceSize > (uint64_t)UINT32_MAX + 1) outOfMemory();
  if (m_pieceCount + slots > m_pieceRoom) {
    size_t room = m_pieceRoom == 0 ? 4 : (size_t)m_pieceRoom * 2;
    while (room < m_pieceCount + slots) room *= 2;
    Piece* table = (Piece*)realloc(m_pieces, room * sizeof(Piece));
    if (table == NULL) outOfMemory();
    m_pieces = table;
    m_pieceRoom = (uint32_t)room;
  }
  size_t capacity = need > pieceSize ? need : m_pieceCount == 0 ? (need < 256 ? 256 : need) : pieceSize;
  char* bytes = (char*)malloc(capacity);
  if (bytes == NULL) outOfMemory();
  for (size_t k = 0; k < slots; ++k) {
    Piece& piece = m_pieces[m_pieceCount + k];
    piece.bytes = bytes + k * pieceSize;
    piece.capacity = slots == 1 ? (uint32_t)capacity : 0;
    piece.owned = k == 0;
  }
  m_pieceCount += (uint32_t)slots;
  m_limit = (uint32_t)(start + (slots == 1 ? capacity : need));
  return (uint32_t)start;
}

void XmlMessageStrings::rollBack(uint32_t mark)
{
  if (mark >= m_next) return;
  // The pieces that hold bytes before the mark stay.
  uint32_t keep = mark == 0 ? 0 : ((mark - 1) >> pieceBits) + 1;
  for (uint32_t i = keep; i < m_pieceCount; ++i)
    if (m_pieces[i].owned) free(m_pieces[i].bytes);
  m_pieceCount = keep;
  m_next = mark;
  if (keep == 0) {
    m_limit = 0;
  } else {
    const Piece& last = m_pieces[keep - 1];
    // Within a long string's piece there is no room after the mark.
    m_limit = last.capacity > 0 ? ((keep - 1) << pieceBits) + last.capacity : mark;
  }
  if (m_last != XmlMessageRecord::nullString && m_last >= mark) m_last = XmlMessageRecord::nullString;
}

void XmlMessageStrings::clear()
{
  for (uint32_t i = 0; i < m_pieceCount; ++i)
    if (m_pieces[i].owned) free(m_pieces[i].bytes);
  free(m_pieces);
  m_pieces = NULL;
  m_pieceCount = m_pieceRoom = m_next = m_limit = 0;
  m_last = XmlMessageRecord::nullString;
  m_lastLength = 0;
}

XmlParserMessageList& XmlParserMessageList::operator=(XmlParserMessageList&& other) noexcept
{
  if (this == &other) return *this;
  setEmpty();
  releaseText();
  m_records = static_cast<XmlMessageBlocks<XmlMessageRecord>&&>(other.m_records);
  m_places = static_cast<XmlMessageBlocks<XmlMessagePlaces>&&>(other.m_places);
  m_strings = static_cast<XmlMessageStrings&&>(other.m_strings);
  m_recordPlaces = other.m_recordPlaces;
  m_refersToText = other.m_refersToText;
  m_textOwned = other.m_textOwned;
  m_text = other.m_text;
  m_textSize = other.m_textSize;
  other.m_refersToText = other.m_textOwned = false;
  other.m_text = NULL;
  other.m_textSize = 0;
  return *this;
}

void XmlParserMessageList::appendPlaces()
{
  m_places.append() = { XmlMessagePlaces::noOffset, XmlMessagePlaces::noOffset, XmlMessagePlaces::noOffset,
                        XmlMessagePlaces::noOffset };
}

void XmlParserMessageList::truncate(size_t n)
{
  if (n >= m_records.size()) return;
  m_strings.rollBack(m_records[n].stringsMark);
  m_records.truncate(n);
  m_places.truncate(n);
}

void XmlParserMessageList::setEmpty()
{
  m_records.clear();
  m_places.clear();
  m_strings.clear();
  m_refersToText = false;
}

XmlParserMessageList::~XmlParserMessageList()
{
  setEmpty();
  releaseText();
}

void XmlParserMessageList::referTo(const char* text, size_t size)
{
  releaseText();
  m_text = text;
  m_textSize = size;
}

void XmlParserMessageList::ownText(char* text, size_t size)
{
  if (text != m_text) referTo(text, size);
  m_textSize = size;
  m_textOwned = text != NULL;
}

void XmlParserMessageList::releaseText()
{
  if (m_textOwned) free((char*)m_text);
  m_textOwned = false;
  m_text = NULL;
  m_textSize = 0;
}

void XmlParserMessageList::keepPlaces()
{
  if (m_recordPlaces) return;
  m_recordPlaces = true;
  while (m_places.size() < m_records.size())
    m_places.append() = { XmlMessagePlaces::noOffset, XmlMessagePlaces::noOffset, XmlMessagePlaces::noOffset,
                          XmlMessagePlaces::noOffset };
}
