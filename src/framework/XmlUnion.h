// A value that may be one of several types: the first alternative that
// recognises the element reads it.
#pragma once

#include "XmlFields.h"
#include "XmlScalars.h"
#include "XmlInteger.h"

// The table's order is the order of choice: reading stops at the first alternative that accepts
// the element, and if that one then fails, the rest are not tried.
class XmlUnion : public XmlTableType<XmlUnionField>
{
protected:
  XString8 m_description;

public:
  const char* getDescription() override { return describeFields(&m_description, '|'); }
  void reset() override { resetFields("XmlUnion::reset() : no field defined"); }
  bool isTheNextTag(XmlLiteParser* parser) override;
  bool parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors) override;
  // Only the alternative that was read holds anything to check.
  bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override
  {
    return validateFields(parser, tagPath, keyPos, generateErrors, true);
  }
  void describeSchema(XmlSchemaNode* node) override;
  // As the alternative that read the value.
  void describeValue(XmlValueNode* node) override;
  // Answers for the first defined alternative, and false when none has been read.
  bool holdsValues() override;

private:
  // Returns whether the single read settled the matter, and sets result only then. On false, the
  // cursor and the messages are as before, and parseFromXmlLite probes the alternatives one by
  // one.
  bool parseElementOnce(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors, Table table, bool* result);
};

class XmlInt64OrBool : public XmlUnion
{
public:
  XmlInt64 m_int64;
  XmlBool m_bool;
  XML_FIELDS(2) = { { m_int64 }, { m_bool } };
  const char* getDescription() override { return "int64 or bool"; }
};

class XmlInt64OrString : public XmlUnion
{
public:
  XmlInt64 m_int64;
  XmlString8 m_string;
  // The string accepts any string element, whatever its text, so an alternative placed after it
  // would get none.
  XML_FIELDS(2) = { { m_int64 }, { m_string } };
  const char* getDescription() override { return "int64|string"; }
};

class XmlInt32OrData : public XmlUnion
{
public:
  XmlInt32 m_int32;
  XmlData m_data;
  XML_FIELDS(2) = { { m_int32 }, { m_data } };
  const char* getDescription() override { return "int32|data"; }
};

class XmlInt32OrBoolOrData : public XmlUnion
{
public:
  XmlInt32 m_int32;
  XmlBool m_bool;
  XmlData m_data;
  XML_FIELDS(3) = { { m_int32 }, { m_bool }, { m_data } };
  const char* getDescription() override { return "int32|string|data"; }
};

class XmlBoolOrString : public XmlUnion
{
public:
  XmlBool m_bool;
  XmlString8 m_string;
  // The boolean must come first: a string element holding "yes" becomes true, and one holding
  // "hello" falls through to m_string. The other way round, m_string would take both.
  XML_FIELDS(2) = { { m_bool }, { m_string } };
  const char* getDescription() override { return "bool or string"; }
};

class XmlBoolOrStringOrData : public XmlUnion
{
public:
  XmlBool m_bool;
  XmlString8 m_string;
  XmlData m_data;
  // Here m_data gets only data elements, although it could read strings too, because m_string
  // stands before it.
  XML_FIELDS(3) = { { m_bool }, { m_string }, { m_data } };
  const char* getDescription() override { return "bool|string|data"; }
};
