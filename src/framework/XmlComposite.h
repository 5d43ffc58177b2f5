// A value made of a fixed sequence of members read from consecutive elements,
// and the key/value pair that dictionaries with free keys are made of.
#pragma once

#include "XmlFields.h"
#include "XmlScalars.h"
#include "XmlDict.h"
#include "XmlSchema.h"
#include "XmlValueTree.h"

class XmlComposite : public XmlTableType<XmlCompositeField>
{
protected:
  XString8 m_description;

public:
  const char* getDescription() override { return describeFields(&m_description, '+'); }
  void reset() override { resetFields("XmlComposite::reset() : no field defined"); }
  bool isTheNextTag(XmlLiteParser* parser) override;
  bool parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors) override;
  bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override
  {
    return validateFields(parser, tagPath, keyPos, generateErrors, false);
  }
  void describeSchema(XmlSchemaNode* node) override;
  // A composite is read as the pair of a free-key dictionary: described by
  // the dictionary, key and value apart (see XmlFreeKeyDict).
  XmlAbstractType& member(size_t i) { return fields().m_first[i].m_value; }
};

template<class T>
class XmlKeyAndValue : public XmlComposite
{
public:
  XmlKey m_key;
  T m_value;
  XML_FIELDS(2) = { { m_key }, { m_value } };

  const XString8& keyText() const { return m_key.value(); }
  const T& value() const { return m_value; }

  bool parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors) override
  {
    if (!m_key.parseFromXmlLite(parser, tagPath, generateErrors)) return false;
    XmlPath valuePath(tagPath, XmlPath::PairValue, m_key.value().c_str(), 0);
    return m_value.parseFromXmlLite(parser, valuePath, generateErrors);
  }
  // The composite's walks over its table, with the two members named: a
  // pair is reset and checked for every entry of a free-key dictionary.
  void reset() override
  {
    XmlAbstractType::reset();
    m_key.reset();
    m_value.reset();
  }
  bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override
  {
    if (!m_key.validate(parser, tagPath, keyPos, generateErrors)) {
      noteFailingPart(parser, m_key, NULL);
      return false;
    }
    if (!m_value.validate(parser, tagPath, keyPos, generateErrors)) {
      noteFailingPart(parser, m_value, NULL);
      return false;
    }
    return true;
  }
};

// The value of a free key, whose entry starts at entryStart, could not be read.
void notePairUnread(XmlLiteParser* parser, const XmlPath& tagPath, XmlComposite* pair, const char* entryStart);

// A dictionary whose keys are data: every entry is read as a Pair (a
// composite that starts with an XmlKey and offers keyText()). Once the walk
// has validated an entry nothing looks at it again, so one Pair, reset, reads
// them all: memory does not grow with the entries. entries() holds the last.
template<class Pair>
class XmlFreeKeyDict : public XmlEntryReadingDict
{
protected:
  XObjArray<Pair> m_entries;
  // Every entry is kept (XmlReadRecord::keepValues), not only the last.
  bool m_keepsAll = false;

public:
  const XObjArray<Pair>& entries() const { return m_entries; }

  XmlAbstractType* parseKeyAndValueFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors,
                                               const char** key, size_t* keyLength) override
  {
    if (parser->record() != NULL) return readRecordedEntry(parser, tagPath, generateErrors, key, keyLength);
    // The one pair is a Pair, made here: its steps are called as Pair's,
    // without a look in its table of virtual functions.
    Pair* pair;
    if (m_entries.size() > 0) {
      pair = &m_entries[0];
      pair->Pair::reset();
    } else {
      pair = new Pair;
      m_entries.AddReference(pair, true);
    }
    if (!pair->Pair::parseFromXmlLite(parser, tagPath, generateErrors)) {
      m_entries.setEmpty();
      return NULL;
    }
    *key = pair->keyText().c_str();
    *keyLength = XmlPath::keyToMeasure;
    return pair;
  }

  // The same for a read that keeps a record: an entry whose value cannot be
  // read is noted, and a read that keeps every value (XmlReadRecord) reads
  // each entry into a pair of its own.
  __attribute__((noinline, cold)) XmlAbstractType* readRecordedEntry(XmlLiteParser* parser, const XmlPath& tagPath,
                                                               bool generateErrors, const char** key, size_t* keyLength)
  {
    bool keepAll = parser->record()->keepValues;
    m_keepsAll |= keepAll;
    const char* entryStart = parser->current();
    Pair* pair;
    if (m_entries.size() > 0 && !keepAll) {
      pair = &m_entries[0];
      pair->Pair::reset();
    } else {
      pair = new Pair;
      m_entries.AddReference(pair, true);
    }
    if (!pair->Pair::parseFromXmlLite(parser, tagPath, generateErrors)) {
      if (pair->member(0).isDefined() && !parser->m_xmlParsingError) notePairUnread(parser, tagPath, pair, entryStart);
      if (keepAll) m_entries.truncate(m_entries.size() - 1);
      else m_entries.setEmpty();
      return NULL;
    }
    *key = pair->keyText().c_str();
    *keyLength = XmlPath::keyToMeasure;
    return pair;
  }

  // The entries kept go with the value; the one pair of a plain read stays
  // for the next entry, holding nothing once it is reset before that read.
  void reset() override
  {
    XmlEntryReadingDict::reset();
    if (m_keepsAll) {
      m_entries.setEmpty();
      m_keepsAll = false;
    }
  }

  // Each entry under its key as the file wrote it. Cold, as every step of
  // the configuration as read: the check's own steps keep their inlining.
  __attribute__((cold)) void describeValue(XmlValueNode* node) override
  {
    node->kind = XmlValueNode::Kind::Dict;
    for (size_t i = 0; i < m_entries.size(); ++i) {
      Pair& pair = m_entries[i];
      XmlValueNode* entry = node->addEntry(std::string(pair.keyText().c_str(), pair.keyText().sizeInNativeChars()));
      pair.member(1).describeValue(entry);
      entry->at = pair.readAt();
    }
  }

  // The shape of every entry, from a pair made for the purpose.
  void describeSchema(XmlSchemaNode* node) override
  {
    node->m_kind = "freeKeyDict";
    node->m_type = getDescription();
    Pair pair;
    pair.describeSchema(node->addItem());
  }
};
