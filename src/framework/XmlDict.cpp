#include "XmlDict.h"

#include <string.h>

#include "XmlElementAtOnce.h"
#include "XmlValueTree.h"

XmlFieldIndex<XmlDictField>::XmlFieldIndex(const XmlDictField* fields, size_t count) : m_count(count)
{
  size_t buckets = 1;
  while (buckets < 2 * count) buckets *= 2;
  m_mask = buckets - 1;
  std::vector<size_t> bucketOf(count);
  std::vector<size_t> lengths(count);
  m_starts.assign(buckets + 1, 0);
  for (size_t i = 0; i < count; ++i) {
    lengths[i] = strlen(fields[i].m_name);
    bucketOf[i] = bucketHash(fields[i].m_name, lengths[i]) & m_mask;
    ++m_starts[bucketOf[i] + 1];
  }
  for (size_t b = 0; b < buckets; ++b) m_starts[b + 1] += m_starts[b];
  m_entries.resize(count);
  std::vector<uint32_t> next(m_starts.begin(), m_starts.end() - 1);
  for (size_t i = 0; i < count; ++i) m_entries[next[bucketOf[i]]++] = { (uint32_t)i, (uint32_t)lengths[i] };
}

// With this empty table the default parseValueFromXmlLite panics, so a class that keeps that step
// must declare fields.
const XmlFieldIndex<XmlDictField>* XmlEntryReadingDict::tableAndIndex(Table* table)
{
  table->m_first = NULL;
  table->m_count = 0;
  return NULL;
}

void XmlDictBase::reset()
{
  resetFields(NULL);
}

bool XmlDictBase::isTheNextTag(XmlLiteParser* parser)
{
  return parser->nextTagIsOpeningTag("dict");
}

bool XmlDictBase::validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors)
{
  return validateFields(parser, tagPath, keyPos, generateErrors, false);
}

// The rare paths of the walk, out of line so that the common one keeps a
// small frame.
__attribute__((noinline, cold)) static void panicNoField(const XmlPath& tagPath)
{
  panic("Dict '%s' has no field defined", tagPath.c_str());
}

__attribute__((noinline, cold)) static void warnPreviouslyDefined(XmlLiteParser* parser, const XmlPath& tagPath,
                                                                  bool generateErrors, const XmlParserPosition& keyPos,
                                                                  XmlAbstractType& value)
{
  parser->addWarning<MessageId::KeyPreviouslyDefined>(generateErrors, tagPath.c_str(), keyPos.line);
  // Clears the defined flag before the second reading, as setDefined panics when it is still set.
  value.reset();
}

XmlAbstractType* XmlEntryReadingDict::parseValueFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors,
                                                const XmlParserPosition& keyPos, const char* key, size_t keyLength,
                                                bool* found)
{
  *found = false;
  Table table;
  const XmlFieldIndex<XmlDictField>* index = tableAndIndex(&table);
  if (table.m_count == 0) panicNoField(tagPath);
  size_t at = index != NULL ? index->find(table.m_first, table.m_count, key, keyLength)
                            : XmlFieldIndex<XmlDictField>::findByWalk(table.m_first, table.m_count, key, keyLength);
  // Any index from m_count up means the key is not in the table.
  XmlDictField* match = at < table.m_count ? &table.m_first[at] : NULL;
  if (match != NULL) {
    *found = true;
    XmlAbstractType& value = match->m_value;
    if (value.isDefined()) warnPreviouslyDefined(parser, tagPath, generateErrors, keyPos, value);
    // The result is not passed on: the walk judges by the parser's error flag and by whether the
    // value is defined.
    value.parseFromXmlLite(parser, tagPath, generateErrors);
    return &value;
  }
  return NULL;
}

XmlAbstractType* XmlEntryReadingDict::parseKeyAndValueFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath,
                                                                  bool generateErrors, const char** key,
                                                                  size_t* keyLength)
{
  XmlParserPosition keyPos;
  if (!parser->getKeyTagValue(key, keyLength, &keyPos, true)) return NULL;
  // The walk that called gives its own entry back once this one is done.
  parser->beginEntry(*key, *keyLength);
  XmlPath valuePath(tagPath, XmlPath::DictValue, *key, *keyLength);
  bool found;
  XmlAbstractType* value = parseValueFromXmlLite(parser, valuePath, generateErrors, keyPos, *key, *keyLength, &found);
  if (found) {
    if (value != NULL && !value->isDefined() && !parser->m_xmlParsingError)
      noteUnreadValue(parser, value, tagPath, *key, *keyLength, keyPos.p);
    return value;
  }
  if (*keyLength > 0 && (*key)[0] != '#') {
    parser->addWarning<MessageId::UnknownKey>(generateErrors, tagPath.c_str(), (int)*keyLength, *key, keyPos.line);
  }
  if (parser->record() != NULL) noteSkippedKey(parser, tagPath, *key, *keyLength, keyPos);
  parser->skipNextTag();
  return value;
}

// The key of an entry of the plain walk and its value, read or skipped (the
// value when the dictionary has the key, else NULL).
template <bool recorded>
__attribute__((always_inline)) static inline XmlAbstractType*
readEntryInline(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors, const XmlDict::Table& table,
                const XmlFieldIndex<XmlDictField>* index, XmlPath& path, XmlParserPosition& pos, const char** key,
                size_t* keyLength, uint64_t* read)
{
  // The key starts where the entry does.
  const XmlParserPosition& keyPos = pos;
  if (!parser->getKeyTagAtOnce(key, keyLength) && !parser->getKeyTagValue(key, keyLength, &pos, true)) return NULL;
  parser->beginEntry(*key, *keyLength);
  XmlPath& valuePath = path;
  valuePath.aim(XmlPath::DictValue, *key, *keyLength);
  size_t at = index != NULL ? index->find(table.m_first, table.m_count, *key, *keyLength)
                            : XmlFieldIndex<XmlDictField>::findByWalk(table.m_first, table.m_count, *key, *keyLength);
  if (at < table.m_count) {
    *read |= (uint64_t)1 << at;
    XmlAbstractType* value = &table.m_first[at].m_value;
    if (value->isDefined()) warnPreviouslyDefined(parser, valuePath, generateErrors, keyPos, *value);
    value->parseFromXmlLite(parser, valuePath, generateErrors);
    return value;
  }
  // Every key of a dictionary without entries comes here.
  if (table.m_count == 0) panicNoField(valuePath);
  if (*keyLength > 0 && (*key)[0] != '#') {
    parser->addWarning<MessageId::UnknownKey>(generateErrors, tagPath.c_str(), (int)*keyLength, *key, keyPos.line);
  }
  if (recorded) noteSkippedKey(parser, tagPath, *key, *keyLength, keyPos);
  parser->skipNextTag();
  return NULL;
}

// An entry's value once read: checked, and reset (or, in a recorded read,
// dropped with its note) when its check fails.
template <bool recorded>
__attribute__((always_inline)) static inline void settleEntry(XmlLiteParser* parser, const XmlPath& tagPath,
                                                              bool generateErrors, bool inlineEntries,
                                                              XmlAbstractType* value, XmlPath& path,
                                                              const XmlParserPosition& pos, const char* key,
                                                              size_t keyLength)
{
  if (!recorded) {
    if (!value->isDefined()) return;
    path.aim(XmlPath::DictEntry, key, keyLength);
    if (!value->validate(parser, path, pos, generateErrors)) value->reset();
    return;
  }
  value->setReadAt(offsetIn(parser, pos.p) + 1);
  // A value that could not be read stays absent (a reader's step notes
  // that itself).
  if (!value->isDefined()) {
    if (inlineEntries) noteUnreadValue(parser, value, tagPath, key, keyLength, pos.p);
    return;
  }
  path.aim(XmlPath::DictEntry, key, keyLength);
  if (!value->validate(parser, path, pos, generateErrors)) dropValue(parser, value, path, pos);
}

// Inlined into every walk, so that the plain one keeps no trace of the others.
template <bool recorded>
__attribute__((always_inline)) inline bool XmlDictBase::walkEntries(XmlLiteParser* parser, const XmlPath& tagPath,
                                                                    bool generateErrors, XmlEntryReadingDict* reader)
{
  resetIfAlreadyDefined(parser, tagPath);
  if (!parser->consumeOpeningTag("dict", generateErrors)) return false;
  setDefined();
  // The same steps as parseKeyAndValueFromXmlLite and parseValueFromXmlLite,
  // inline: three calls per entry cost about as much as the look-up.
  const bool inlineEntries = reader == NULL;
  Table table = {NULL, 0};
  const XmlFieldIndex<XmlDictField>* index = inlineEntries ? tableAndIndex(&table) : NULL;
  XmlPath path(tagPath, XmlPath::DictValue, NULL, 0);
  // The entries read, noted once the walk ends.
  uint64_t read = 0;
  bool walked = true;
  while (!parser->nextTagIsDictEnd()) {
    XmlParserPosition pos = parser->getPosition();
    const char* key = NULL;
    size_t keyLength = 0;
    XmlAbstractType* value = NULL;
    // Messages name the entry being read; the enclosing one is this
    // dictionary's own, given back after each entry.
    XmlEntryScope entry(parser);
    if (!inlineEntries) {
      value = reader->parseKeyAndValueFromXmlLite(parser, tagPath, generateErrors, &key, &keyLength);
    } else {
      value = readEntryInline<recorded>(parser, tagPath, generateErrors, table, index, path, pos, &key, &keyLength, &read);
    }
    entry.valueRead();
    // An entry that consumed nothing without an error would loop forever;
    // only silent probing could get there.
    if (parser->m_xmlParsingError || parser->current() == pos.p) {
      if (recorded && value != NULL) {
        path.aim(XmlPath::DictEntry, key, keyLength);
        noteInterrupted(parser, path);
      }
      walked = false;
      break;
    }
    if (value != NULL) settleEntry<recorded>(parser, tagPath, generateErrors, inlineEntries, value, path, pos, key, keyLength);
  }
  noteEntriesRead(read);
  return walked && parser->consumeClosingTag("dict");
}

// The walk of a read that keeps a record, out of line: the plain walk stays
// as it is, inline in its function.
__attribute__((noinline, cold)) bool XmlDictBase::walkRecorded(XmlLiteParser* parser, const XmlPath& tagPath,
                                                         bool generateErrors, XmlEntryReadingDict* reader)
{
  return walkEntries<true>(parser, tagPath, generateErrors, reader);
}

bool XmlDict::parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors)
{
  if (parser->record() != NULL) return walkRecorded(parser, tagPath, generateErrors, NULL);
  return walkEntries<false>(parser, tagPath, generateErrors, NULL);
}

bool XmlEntryReadingDict::parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors)
{
  if (parser->record() != NULL) return walkRecorded(parser, tagPath, generateErrors, this);
  return walkEntries<false>(parser, tagPath, generateErrors, this);
}

void XmlDictBase::describeValue(XmlValueNode* node)
{
  node->kind = XmlValueNode::Kind::Dict;
  for (XmlDictField& field : fields()) {
    if (!field.m_value.isDefined()) continue;
    XmlValueNode* entry = node->addEntry(field.m_name);
    field.m_value.describeValue(entry);
    entry->at = field.m_value.readAt();
  }
}
