// Dictionaries: the <dict> whose keys are known in advance, each mapped by a
// field table to the member that reads its value, and the <dict> that reads
// its entries itself.
#pragma once

#include "XmlFields.h"

class XmlEntryReadingDict;

// What both kinds share: the element, the checks, the schema and the frame of
// the walk over the entries. Each kind has its own walk, final, so a class
// is of one kind or the other and cannot leave a step of its own unused.
class XmlDictBase : public XmlTableType<XmlDictField>
{
public:
  const char* getDescription() override { return "dict"; }
  void reset() override;
  bool isTheNextTag(XmlLiteParser* parser) override;
  bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;
  void describeSchema(XmlSchemaNode* node) override;

protected:
  // Every entry read inline from the table, or, with a reader, by the
  // reader's parseKeyAndValueFromXmlLite. A read that keeps a record
  // (XmlReadRecord) walks as one that does not, and also notes where each
  // value was read and what it skips: a walk of its own, so that the plain
  // one asks nothing of it.
  template <bool recorded>
  bool walkEntries(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors, XmlEntryReadingDict* reader);
  bool walkRecorded(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors, XmlEntryReadingDict* reader);

public:
  // Each defined entry under its key in the table's spelling.
  void describeValue(XmlValueNode* node) override;
};

// A dictionary whose keys are those of its table (XML_FIELDS: without one the
// class is abstract). Its walk reads each entry inline, the table and index
// taken once per dictionary; it has no per-entry step to override.
class XmlDict : public XmlDictBase
{
public:
  bool parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors) final;
  // Its walk notes every entry it reads. Inline where the class is known
  // (an array's spare element).
  __attribute__((always_inline)) void reset() override { resetEntriesRead(); }
};

// A dictionary that reads its entries itself: its walk calls
// parseKeyAndValueFromXmlLite for every entry.
class XmlEntryReadingDict : public XmlDictBase
{
public:
  bool parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors) final;
  // No table of its own unless it declares one: free keys need none.
  const XmlFieldIndex<XmlDictField>* tableAndIndex(Table* table) override;

  // The two steps of reading one entry return the value object that now holds
  // the entry's value, or NULL when they stored nothing. By default the key
  // is read, then its value looked up in the table as XmlDict does.
  virtual XmlAbstractType* parseValueFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors,
                                                 const XmlParserPosition& keyPos, const char* key, size_t keyLength,
                                                 bool* found);
  virtual XmlAbstractType* parseKeyAndValueFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath,
                                                       bool generateErrors, const char** key, size_t* keyLength);
};
