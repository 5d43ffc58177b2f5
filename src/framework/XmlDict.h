// A <dict> whose keys are known in advance: a field table maps each key to the
// member that reads its value.
#pragma once

#include "XmlFields.h"

class XmlDict : public XmlTableType<XmlDictField>
{
public:
  const char* getDescription() override { return "dict"; }
  void reset() override;
  bool isTheNextTag(XmlLiteParser* parser) override;
  bool parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors) override;
  bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;
  void describeSchema(XmlSchemaNode* node) override;

  // No table of its own: dictionaries with free keys keep it empty.
  void getFields(XmlDictField** fields, size_t* count) override;
  // The two steps of reading one entry return the value object that now holds
  // the entry's value, or NULL when they stored nothing.
  virtual XmlAbstractType* parseValueFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors,
                                                 const XmlParserPosition& keyPos, const char* key, size_t keyLength,
                                                 bool* found);
  virtual XmlAbstractType* parseKeyAndValueFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath,
                                                       bool generateErrors, const char** key, size_t* keyLength);

protected:
  // True for a class that overrides either step above: its walk calls them
  // for every entry. The others read each entry inline, the table and index
  // taken once per dictionary.
  virtual bool readsEntriesItself() const { return false; }
};
