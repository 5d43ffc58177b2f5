// A value that may be one of several types: the first alternative that
// recognises the element reads it.
#pragma once

#include "XmlScalars.h"
#include "XmlInteger.h"

struct XmlUnionField
{
  XmlAbstractType& m_value;
};

class XmlUnion : public XmlAbstractType
{
protected:
  XString8 m_description;

public:
  const char* getDescription() override;
  void reset() override;
  bool isTheNextTag(XmlLiteParser* parser) override;
  bool parseFromXmlLite(XmlLiteParser* parser, const XString8& tagPath, bool generateErrors) override;
  bool validate(XmlLiteParser* parser, const XString8& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;

  virtual void getFields(XmlUnionField** fields, size_t* count) = 0;

protected:
  template<size_t N>
  static void giveFields(XmlUnionField (&table)[N], XmlUnionField** fields, size_t* count)
  {
    *fields = table;
    *count = N;
  }
};

// Declares a union's table of alternatives and its getFields; the table follows in braces.
#define XML_UNION_FIELDS(N) \
  void getFields(XmlUnionField** fields, size_t* count) override { giveFields(m_fields, fields, count); } \
  XmlUnionField m_fields[N]

class XmlInt64OrBool : public XmlUnion
{
public:
  XmlInt64 m_int64;
  XmlBool m_bool;
  XML_UNION_FIELDS(2) = { { m_int64 }, { m_bool } };
  const char* getDescription() override { return "int64 or bool"; }
};

class XmlInt64OrString : public XmlUnion
{
public:
  XmlInt64 m_int64;
  XmlString8 m_string;
  XML_UNION_FIELDS(2) = { { m_int64 }, { m_string } };
  const char* getDescription() override { return "int64|string"; }
};

class XmlInt32OrData : public XmlUnion
{
public:
  XmlInt32 m_int32;
  XmlData m_data;
  XML_UNION_FIELDS(2) = { { m_int32 }, { m_data } };
  const char* getDescription() override { return "int32|data"; }
};

class XmlInt32OrBoolOrData : public XmlUnion
{
public:
  XmlInt32 m_int32;
  XmlBool m_bool;
  XmlData m_data;
  XML_UNION_FIELDS(3) = { { m_int32 }, { m_bool }, { m_data } };
  const char* getDescription() override { return "int32|string|data"; }
};

class XmlBoolOrString : public XmlUnion
{
public:
  XmlBool m_bool;
  XmlString8 m_string;
  XML_UNION_FIELDS(2) = { { m_bool }, { m_string } };
  const char* getDescription() override { return "bool or string"; }
};

class XmlBoolOrStringOrData : public XmlUnion
{
public:
  XmlBool m_bool;
  XmlString8 m_string;
  XmlData m_data;
  XML_UNION_FIELDS(3) = { { m_bool }, { m_string }, { m_data } };
  const char* getDescription() override { return "bool|string|data"; }
};
