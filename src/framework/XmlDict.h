// A <dict> whose keys are known in advance: a field table maps each key to the
// member that reads its value.
#pragma once

#include "XmlAbstractType.h"

struct XmlDictField
{
  const char* m_name;
  XmlAbstractType& m_value;
};

class XmlDict : public XmlAbstractType
{
public:
  const char* getDescription() override { return "dict"; }
  void reset() override;
  bool isTheNextTag(XmlLiteParser* parser) override;
  bool parseFromXmlLite(XmlLiteParser* parser, const XString8& tagPath, bool generateErrors) override;
  bool validate(XmlLiteParser* parser, const XString8& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;

  virtual void getFields(XmlDictField** fields, size_t* count);
  virtual XmlAbstractType* parseValueFromXmlLite(XmlLiteParser* parser, const XString8& tagPath, bool generateErrors,
                                                 const XmlParserPosition& keyPos, const char* key, size_t keyLength,
                                                 bool* found);
  virtual XmlAbstractType* parseKeyAndValueFromXmlLite(XmlLiteParser* parser, const XString8& tagPath,
                                                       bool generateErrors, const char** key, size_t* keyLength);

protected:
  template<size_t N>
  static void giveFields(XmlDictField (&table)[N], XmlDictField** fields, size_t* count)
  {
    *fields = table;
    *count = N;
  }
};

// Declares a dictionary's field table and its getFields; the table follows in braces.
#define XML_DICT_FIELDS(N) \
  void getFields(XmlDictField** fields, size_t* count) override { giveFields(m_fields, fields, count); } \
  XmlDictField m_fields[N]
