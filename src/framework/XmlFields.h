// Field tables: the keys a dictionary knows, the alternatives of a union, the
// members of a composite in file order. One entry type, one way to declare a
// table and one set of walks serve all three.
#pragma once

#include <vector>

#include "AsciiCase.h"
#include "XmlAbstractType.h"
#include "XmlDrops.h"

// One entry: a dictionary's key with the member that reads its value, or an
// unnamed alternative or member.
template<bool Named> struct XmlField;
template<> struct XmlField<true>
{
  const char* m_name;
  XmlAbstractType& m_value;
};
template<> struct XmlField<false>
{
  XmlAbstractType& m_value;
};
// What a note calls an entry in its path: a key's name; nothing for an
// alternative or a member, which have the path of the value that holds them.
inline const char* nameInPath(const XmlField<true>& field) { return field.m_name; }
inline const char* nameInPath(const XmlField<false>&) { return NULL; }
using XmlDictField = XmlField<true>;
using XmlUnionField = XmlField<false>;
using XmlCompositeField = XmlField<false>;

// Where a key is in a dictionary's table, without a walk over the whole table
// for every key: the names are bucketed by their length and their first and
// last bytes with A-Z folded, each bucket in table order, so the first name
// of the table that equals the key but for ASCII case is still the one
// found. Names are fixed per class (XML_FIELDS), so one index serves every
// object of it.
template<class Field> class XmlFieldIndex
{
public:
  // Only dictionaries look keys up: other tables have no index to keep.
  static constexpr bool kept = false;
  XmlFieldIndex(const Field*, size_t) {}
};
template<> class XmlFieldIndex<XmlDictField>
{
public:
  static constexpr bool kept = true;
  XmlFieldIndex(const XmlDictField* fields, size_t count);
  // The position in fields (the table the index was built from, or one with
  // the same names) of the first name equal to the key's keyLength bytes but
  // for ASCII case; count when there is none.
  size_t find(const XmlDictField* fields, size_t count, const char* key, size_t keyLength) const
  {
    if (count != m_count) return findByWalk(fields, count, key, keyLength);
    size_t b = bucketHash(key, keyLength) & m_mask;
    for (uint32_t k = m_starts[b]; k < m_starts[b + 1]; ++k) {
      const Entry& entry = m_entries[k];
      if (keyIsName(key, keyLength, fields[entry.position].m_name, entry.nameLength)) return entry.position;
    }
    return count;
  }

  // The same by a walk over the table, for a table the index was not made for.
  static size_t findByWalk(const XmlDictField* fields, size_t count, const char* key, size_t keyLength)
  {
    for (size_t i = 0; i < count; ++i) {
      if (keyIsName(key, keyLength, fields[i].m_name, strlen(fields[i].m_name))) return i;
    }
    return count;
  }

  // The bucket of a name: its length and its first and last bytes, A-Z
  // folded (with | 0x20, which other bytes that are equal survive too): they
  // tell the names of a table apart nearly always, at the cost of three
  // bytes rather than the whole name.
  static size_t bucketHash(const char* s, size_t n)
  {
    if (n == 0) return 0;
    return (n * 31 + ((unsigned char)s[0] | 0x20)) * 31 + ((unsigned char)s[n - 1] | 0x20);
  }

  // strnIsEqualIC for a name of nameLength bytes without a NUL: the same
  // length and the same bytes but for A-Z case; most keys are written as the
  // table writes them, which one memcmp tells.
  static bool keyIsName(const char* key, size_t keyLength, const char* name, size_t nameLength)
  {
    if (keyLength != nameLength) return false;
    return bytesEqual(key, name, keyLength) || asciiEqualIgnoringCase(key, name, keyLength);
  }

private:
  // memcmp(a, b, n) == 0 inline, eight bytes at a time with the last eight
  // (or four) read overlapping: keys are short and mostly equal to the name.
  static bool bytesEqual(const char* a, const char* b, size_t n)
  {
    if (n >= 8) {
      uint64_t x, y;
      for (size_t i = 0; i + 8 < n; i += 8) {
        memcpy(&x, a + i, 8);
        memcpy(&y, b + i, 8);
        if (x != y) return false;
      }
      memcpy(&x, a + n - 8, 8);
      memcpy(&y, b + n - 8, 8);
      return x == y;
    }
    if (n >= 4) {
      uint32_t x, y, u, v;
      memcpy(&x, a, 4);
      memcpy(&y, b, 4);
      memcpy(&u, a + n - 4, 4);
      memcpy(&v, b + n - 4, 4);
      return x == y && u == v;
    }
    for (size_t i = 0; i < n; ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }

  // A name of the table: its position, and its length, kept beside it.
  struct Entry
  {
    uint32_t position;
    uint32_t nameLength;
  };
  size_t m_count;                 // the table's entries
  size_t m_mask;                  // buckets - 1, buckets a power of two
  std::vector<uint32_t> m_starts; // bucket b: m_entries[m_starts[b] .. m_starts[b + 1])
  std::vector<Entry> m_entries;   // the names by bucket, in table order within each
};

// A value made of the entries of a table that each class supplies, declared
// with XML_FIELDS.
template<class Field>
class XmlTableType : public XmlAbstractType
{
public:
  typedef Field TableField;

  struct Table
  {
    Field* m_first;
    size_t m_count;
    Field* begin() const { return m_first; }
    Field* end() const { return m_first + m_count; }
  };

  // The class's table, and its index (NULL: keys are found by a walk over
  // the table). One call hands out both, so a class cannot give a table of
  // its own with the index of another's; a dictionary's walk takes them once.
  virtual const XmlFieldIndex<Field>* tableAndIndex(Table* table) = 0;

  bool holdsValues() override { return true; }
  // The entries its walk has read since the last reset, a bit per position
  // in the table.
  uint64_t entriesRead() const { return m_entriesRead; }

protected:
  // The table; an empty one stops the program with panicText, when given.
  Table fields(const char* panicText = NULL)
  {
    Table table;
    tableAndIndex(&table);
    if (table.m_count == 0 && panicText != NULL) panic("%s", panicText);
    return table;
  }

  // The value's own flag, then every entry: inline, where the class and so
  // its table are known (a free-key dictionary's pair resets its union for
  // every entry).
  __attribute__((always_inline)) void resetFields(const char* panicText)
  {
    Table table = fields(panicText);
    XmlAbstractType::reset();
    for (Field& field : table) field.m_value.reset();
  }

  // A class whose entries are handed their elements in one place notes each
  // there (a bit for its position in the table); its reset then forgets
  // only those, as an entry not read since the last reset holds nothing. An
  // empty dictionary in an array is reset for the next element in a few
  // steps rather than a call per entry.
  void noteEntriesRead(uint64_t positions) { m_entriesRead |= positions; }
  // Inline where the class is known: an array resets its spare element so.
  __attribute__((always_inline)) void resetEntriesRead()
  {
    XmlAbstractType::reset();
    if (m_entriesRead == 0) return;
    Table table = fields();
    for (uint64_t read = m_entriesRead; read != 0; read &= read - 1) table.m_first[__builtin_ctzll(read)].m_value.reset();
    m_entriesRead = 0;
  }

  // Every entry in table order (or only the defined ones); the first that
  // fails makes the result false.
  bool validateFields(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos,
                      bool generateErrors, bool definedOnly)
  {
    for (Field& field : fields()) {
      if (definedOnly && !field.m_value.isDefined()) continue;
      if (!field.m_value.validate(parser, tagPath, keyPos, generateErrors)) {
        noteFailingPart(parser, field.m_value, nameInPath(field));
        return false;
      }
    }
    return true;
  }

  // The entries' descriptions joined by separator, built in *description.
  const char* describeFields(XString8* description, char separator)
  {
    Table table = fields("nb==0");
    description->setEmpty();
    for (Field& field : table) {
      if (&field != table.begin()) description->strcat(separator);
      description->strcat(field.m_value.getDescription());
    }
    return description->c_str();
  }

private:
  // A bit per entry: XML_FIELDS allows no more than 64.
  uint64_t m_entriesRead = 0;
};

// Declares a class's table with its index; the table follows in braces.
#define XML_FIELDS(N) \
  const XmlFieldIndex<TableField>* tableAndIndex(Table* table) override \
  { \
    static_assert(N <= 64, "a table's reads are noted in 64 bits"); \
    table->m_first = m_fields; \
    table->m_count = N; \
    if (!XmlFieldIndex<TableField>::kept) return NULL; \
    static const XmlFieldIndex<TableField> index(m_fields, N); \
    return &index; \
  } \
  TableField m_fields[N]
